// The kanji character generator's dot patterns, built at build time from Debian's glyph fonts.
// Used by the KCG ports of the machine and by the pixel renderer.
#pragma once

#include <cstdint>

namespace machine {

// 16 lines of a double-byte glyph for the code word (j1 - 20h, j2) as the KCG ports take it
// (A3h = j1 - 20h, A1h = j2; bit 7 of either is ignored): 32 bytes, byte 2i the left eight dots of
// line i and byte 2i + 1 the right eight dots, most significant bit leftmost. Codes without a
// glyph give blank lines.
const uint8_t* font_kanji(uint8_t j1_minus_20, uint8_t j2);

// 16 lines of the 8 x 16 single-byte (ANK) glyph of a code 00h-FFh.
const uint8_t* font_ank(uint8_t code);

}  // namespace machine
