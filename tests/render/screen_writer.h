// Test helper: writes text into a snapshot's text layer as the machine's text writer does (UTF-8
// source text converted to Shift-JIS, double-byte characters as left and right words).
#pragma once

#include <cstdint>
#include <string>

#include "machine/display_state.h"
#include "tests/support/shift_jis.h"

namespace render_test {

// Writes `utf8` from (row, col), 0-based, with attribute `attr` on every cell written.
inline void put_text(machine::DisplaySnapshot& s, int row, int col, const std::string& utf8,
                     uint8_t attr) {
  const std::string sjis = test_support::sjis(utf8);
  int cell = row * 80 + col;
  for (size_t i = 0; i < sjis.size(); ++i) {
    unsigned a = static_cast<uint8_t>(sjis[i]);
    if ((a >= 0x81 && a <= 0x9F) || (a >= 0xE0 && a <= 0xEF)) {
      const uint16_t jis =
          test_support::sjis_to_jis(static_cast<uint8_t>(a), static_cast<uint8_t>(sjis[++i]));
      const unsigned kanji_row = (jis >> 8) - 0x20;
      const uint16_t word = static_cast<uint16_t>((jis & 0xFF) << 8 | kanji_row);
      s.text_code[cell] = word;
      s.text_attr[cell++] = attr;
      if (kanji_row >= 0x09 && kanji_row <= 0x0B) continue;
      s.text_code[cell] = static_cast<uint16_t>(word | 0x8000);
      s.text_attr[cell++] = attr;
    } else {
      s.text_code[cell] = static_cast<uint16_t>(a);
      s.text_attr[cell++] = attr;
    }
  }
}

// Fills pixels x1..x2, y1..y2 of graphics page `page` with colour code `colour` (0-15).
inline void fill_rect(machine::DisplaySnapshot& s, int page, int x1, int y1, int x2, int y2,
                      int colour) {
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) {
      const int offset = y * 80 + x / 8;
      const uint8_t bit = static_cast<uint8_t>(0x80 >> (x % 8));
      for (int p = 0; p < 4; ++p) {
        if (colour & (1 << p)) {
          s.plane[page][p][offset] |= bit;
        } else {
          s.plane[page][p][offset] &= static_cast<uint8_t>(~bit);
        }
      }
    }
  }
}

}  // namespace render_test
