// Which questions about pictures the terminal is asked, and when: only what the way of drawing
// needs. `auto` asks first whether the terminal is kitty (with the sizes and the device
// attributes), and only a terminal that is not and lists sixel is asked about its sixel images,
// so that a kitty terminal never sees a sixel query. A forced mode asks only its own questions,
// none that the kernel's window size answers already, and waits for them briefly, so that a
// silent terminal gets its first picture at once.
#pragma once

#include <string>

#include "host/terminal/graphics_mode.h"
#include "host/terminal/graphics_probe.h"

namespace host {

// How long `auto` waits for the terminal's answers: enough for a terminal across a slow network,
// short enough not to be noticed. A forced mode draws anyway, and waits less.
inline constexpr int kGraphicsProbeMs = 500;
inline constexpr int kForcedProbeMs = 150;

// The queries of each part, each ended by the device attributes query when sent.
extern const char kKittyQuery[];
extern const char kSixelQueries[];
extern const char kPixelSizeQueries[];
extern const char kAttributesQuery[];

// The queries sent first for `request`, in a terminal whose pixel size the kernel knows
// (`pixels_known`) or not, inside a multiplexer or not (`multiplexer`: no kitty query, since kitty
// is never chosen there, and tmux takes the query's string for the pane's title); empty when
// nothing needs asking.
std::string first_graphics_queries(GraphicsRequest request, bool pixels_known,
                                   bool multiplexer = false);

// Asks the terminal on standard input and output what `request` needs; bytes that were no answer
// (keys typed meanwhile) are appended to `typed`.
TerminalGraphics ask_about_graphics(GraphicsRequest request, bool pixels_known, std::string& typed);

}  // namespace host
