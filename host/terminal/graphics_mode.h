// How the terminal front end shows the machine's screen: as character cells, or as the picture
// the window shows, drawn with sixel or the kitty graphics protocol.
#pragma once

#include <optional>
#include <string_view>

#include "host/frontend/graphics_request.h"
#include "host/terminal/graphics_probe.h"

namespace host {

// What the front end draws with.
enum class Graphics { cells, sixel, kitty };

// True inside tmux or GNU screen (TMUX or STY set, or TERM naming one of them). There the answers
// come from the multiplexer, which draws the screen itself.
bool inside_multiplexer(const char* tmux, const char* sty, const char* term);

// What `auto` chooses: kitty when the terminal answered its query, else sixel when its device
// attributes list it; cells when the terminal did not answer, when the size of its cells or of its
// text area in pixels is not known, and inside a multiplexer for kitty (which a multiplexer does
// not draw) and for sixel unless the multiplexer's own attributes list it.
Graphics choose_graphics(const TerminalGraphics& terminal, bool multiplexer, bool pixel_size_known);

}  // namespace host
