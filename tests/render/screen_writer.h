// Test helper: writes text into a snapshot's text layer as the machine's text writer does (UTF-8
// source text converted to Shift-JIS, double-byte characters as left and right words).
#pragma once

#include <iconv.h>

#include <cstdint>
#include <string>

#include "machine/display_state.h"

namespace render_test {

inline std::string to_cp932(const std::string& utf8) {
  iconv_t cd = iconv_open("CP932", "UTF-8");
  std::string out(utf8.size() * 2 + 4, '\0');
  char* in_ptr = const_cast<char*>(utf8.data());
  size_t in_left = utf8.size();
  char* out_ptr = out.data();
  size_t out_left = out.size();
  iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left);
  iconv_close(cd);
  out.resize(out.size() - out_left);
  return out;
}

// Writes `utf8` from (row, col), 0-based, with attribute `attr` on every cell written.
inline void put_text(machine::DisplaySnapshot& s, int row, int col, const std::string& utf8,
                     uint8_t attr) {
  const std::string sjis = to_cp932(utf8);
  int cell = row * 80 + col;
  for (size_t i = 0; i < sjis.size(); ++i) {
    unsigned a = static_cast<uint8_t>(sjis[i]);
    if ((a >= 0x81 && a <= 0x9F) || (a >= 0xE0 && a <= 0xEF)) {
      unsigned b = static_cast<uint8_t>(sjis[++i]);
      if (a >= 0xA0) a -= 0x40;
      a -= 0x70;
      if (b >= 0x80) b -= 1;
      a = 2 * a - 1;
      if (b >= 0x9E) {
        a += 1;
        b -= 0x5E;
      }
      b -= 0x1F;
      const uint16_t word = static_cast<uint16_t>(b << 8 | (a - 0x20));
      s.text_code[cell] = word;
      s.text_attr[cell++] = attr;
      if (a - 0x20 >= 0x09 && a - 0x20 <= 0x0B) continue;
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
