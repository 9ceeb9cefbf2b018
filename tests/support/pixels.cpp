/*
 * Looks up one dot of a saved screen by collecting its bit from each of four planes.
 */
#include "tests/support/pixels.h"

namespace test_support {

int pixel(const machine::DisplaySnapshot& screen, int page, int x, int y) {
  // A row is 80 bytes, so dot (9, 1) is byte 81, bit 6.
  const int offset = y * 80 + x / 8;
  const int bit = 7 - x % 8;
  int colour = 0;
  for (int plane = 0; plane < 4; ++plane) {
    if ((screen.plane[page][plane][offset] >> bit) & 1) colour |= 1 << plane;
  }
  return colour;
}

}  // namespace test_support
