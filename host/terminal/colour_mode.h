// The colours a terminal can show and how an RGB colour is asked of it in SGR parameters.
#pragma once

#include <string>
#include <string_view>

#include "render/frame.h"

namespace host {

enum class ColourMode { direct, indexed256, basic8 };

// 24-bit where COLORTERM says "truecolor" or "24bit"; otherwise 256 colours when the terminal
// has that many (terminfo's colors, or TERM naming 256color), else the 8 basic ones.
ColourMode colour_mode_for(std::string_view colorterm, std::string_view term, int terminfo_colors);

// The nearest of xterm's 256 colours among the 6 x 6 x 6 cube and the grey ramp (16-255), whose
// values terminals do not change with their theme.
int nearest_256(render::Rgb c);

// The nearest of the 8 basic colours (bit 0 red, 1 green, 2 blue).
int nearest_8(render::Rgb c);

// Appends the SGR parameters of a foreground (or background) colour, without separators:
// "38;2;R;G;B", "38;5;N" or "3N" ("48;..." and "4N" for a background).
void append_colour(std::string& out, ColourMode mode, render::Rgb c, bool background);

}  // namespace host
