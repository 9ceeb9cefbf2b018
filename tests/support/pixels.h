// Reading the graphics planes of a display snapshot back, pixel by pixel.
#pragma once

#include "machine/display_state.h"

namespace test_support {

// The colour code (0-15, the palette entry) of pixel (x, y) of graphics page `page`: bit n from
// plane n (B, R, G, I); dot 0 of a byte is its bit 7.
int pixel(const machine::DisplaySnapshot& screen, int page, int x, int y);

}  // namespace test_support
