// Whether what a terminal reports of its pixels (its answers to the picture queries and the
// window size the kernel keeps for it) can be right: pictures are drawn only from numbers that a
// screen can hold.
#pragma once

#include <string>

#include "host/terminal/graphics_mode.h"
#include "host/terminal/graphics_probe.h"

namespace host {

// The smallest picture worth drawing (two pixels a column, four a row); below it the screen is
// drawn in cells.
inline constexpr int kSmallestPictureWidth = 160;

// Empty when pictures drawn with `graphics` can be sized from the answers and the kernel's
// `x_pixels` x `y_pixels` (0 when unset); otherwise one line (in the user's language) saying
// which number cannot be right and that the screen is drawn in cells instead. Numbers not said
// at all are no fault: they are for choose_graphics.
std::string unusable_sizes(const TerminalGraphics& answers, int x_pixels, int y_pixels,
                           Graphics graphics);

}  // namespace host
