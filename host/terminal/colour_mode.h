// The colours a terminal can show and how an RGB colour is asked of it in SGR parameters.
#pragma once

#include <string>
#include <string_view>

#include "render/frame.h"

namespace host {

// none: no colour sequence at all (NO_COLOR, or a terminal without colours); the cells' bold,
// underline and reverse carry what colours would.
enum class ColourMode { direct, indexed256, basic8, basic16, none };

// None when NO_COLOR is set (to anything) or terminfo says the terminal has no colours
// (terminfo_colors below 0); 24-bit where COLORTERM says "truecolor" or "24bit"; otherwise 256
// colours when the terminal has that many (terminfo's colors, or TERM naming 256color), 16 when
// it has 16, else the 8 basic ones.
ColourMode colour_mode_for(std::string_view colorterm, std::string_view term, int terminfo_colors,
                           bool no_color = false);

// The nearest of xterm's 256 colours among the 6 x 6 x 6 cube and the grey ramp (16-255), whose
// values terminals do not change with their theme.
int nearest_256(render::Rgb c);

// The nearest of the 8 basic colours (bit 0 red, 1 green, 2 blue).
int nearest_8(render::Rgb c);

// A cell's colours as the terminal of `mode` shows them. With 8 or 16 colours, two colours of
// the sheet can fall on the same one; then the foreground of a cell that shows something takes
// the nearest other one (a grey the other grey), so that nothing visible is drawn in its own
// background colour. The results are the colours of the terminal's palette, which
// append_colour maps back to their indexes; in the other modes the colours stay.
struct CellColours {
  render::Rgb fg, bg;
};
CellColours terminal_colours(ColourMode mode, render::Rgb fg, render::Rgb bg, bool visible);

// Appends the SGR parameters of a foreground (or background) colour, without separators:
// "38;2;R;G;B", "38;5;N", "3N" or "9N" ("48;..." "4N" and "10N" for a background); nothing
// without colours.
void append_colour(std::string& out, ColourMode mode, render::Rgb c, bool background);

}  // namespace host
