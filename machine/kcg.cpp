// The kanji character generator.
//   A1h: JIS second byte; A3h: JIS first byte - 20h; with A1h = 00h, A3h is a single-byte (ANK)
//        code, whose 8 x 16 glyph both halves give
//   A5h: bits 3-0 line, bit 5 = 1 the left half
//   A9h: the eight dots of that line and half
//   A4000h window: byte 2 x line the left half, + 1 the right half; the 32 bytes repeat over
//        the window
// Reads are valid in either access mode. Not emulated: user-defined glyphs (writes).
#include "machine/kcg.h"

#include "machine/font_rom.h"

namespace machine {

Kcg::Kcg() : source_{font_kanji, font_ank} {}

void Kcg::reset() {
  dot_access_ = false;
  j2_ = 0;
  j1_ = 0;
  line_ = 0;
}

uint8_t Kcg::glyph_byte(int line, bool left) const {
  line &= 0x0F;
  if ((j2_ & 0x7F) == 0) return source_.ank(j1_)[line];
  return source_.kanji(j1_ & 0x7F, j2_ & 0x7F)[2 * line + (left ? 0 : 1)];
}

uint8_t Kcg::read_dots() const {
  return glyph_byte(line_ & 0x0F, line_ & 0x20);
}

uint8_t Kcg::window_read(uint16_t offset) const {
  return glyph_byte((offset >> 1) & 0x0F, !(offset & 1));
}

}  // namespace machine
