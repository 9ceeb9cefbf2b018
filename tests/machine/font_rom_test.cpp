// Spot checks of the glyph image built from the fonts.
#include "machine/font_rom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

int dots(const uint8_t* bytes, int count) {
  int n = 0;
  for (int i = 0; i < count; ++i) n += __builtin_popcount(bytes[i]);
  return n;
}

// Leftmost and rightmost dot column (0-15) set anywhere in a double-byte glyph.
std::pair<int, int> columns(const uint8_t* g) {
  int lo = 16, hi = -1;
  for (int y = 0; y < 16; ++y) {
    const unsigned row = g[2 * y] << 8 | g[2 * y + 1];
    for (int x = 0; x < 16; ++x) {
      if (row & (0x8000u >> x)) {
        lo = std::min(lo, x);
        hi = std::max(hi, x);
      }
    }
  }
  return {lo, hi};
}

TEST(FontRom, KanjiAndKanaHavePatterns) {
  // (j1 - 20h, j2): hiragana a, the kanji of "regulations", NEC row 13's circled one, an IBM
  // extension kanji of row 79h.
  const uint8_t codes[][2] = {{0x04, 0x22}, {0x4B, 0x21}, {0x0D, 0x21}, {0x59, 0x21}};
  for (const auto& c : codes) {
    EXPECT_GT(dots(machine::font_kanji(c[0], c[1]), 32), 20) << std::hex << int{c[0]} << int{c[1]};
  }
}

TEST(FontRom, SquareAndLineAreFullWidth) {
  // JIS 2222h white square, 2821h box-drawing horizontal line.
  auto [lo, hi] = columns(machine::font_kanji(0x02, 0x22));
  EXPECT_LE(lo, 1);
  EXPECT_GE(hi, 14);
  std::tie(lo, hi) = columns(machine::font_kanji(0x08, 0x21));
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 15);
}

TEST(FontRom, BitSevenOfEitherByteIsIgnored) {
  const uint8_t* a = machine::font_kanji(0x04, 0x22);
  EXPECT_EQ(std::memcmp(a, machine::font_kanji(0x04, 0xA2), 32), 0);
  EXPECT_EQ(std::memcmp(a, machine::font_kanji(0x84, 0xA2), 32), 0);
}

TEST(FontRom, CodesWithoutAGlyphAreBlank) {
  EXPECT_EQ(dots(machine::font_kanji(0x09, 0x21), 32), 0);  // NEC row 9
  EXPECT_EQ(dots(machine::font_kanji(0x04, 0x7F), 32), 0);
  EXPECT_EQ(dots(machine::font_kanji(0x00, 0x00), 32), 0);
  for (int code : {0x00, 0x20, 0x7F, 0xA0, 0xF8, 0xFF}) {
    EXPECT_EQ(dots(machine::font_ank(static_cast<uint8_t>(code)), 16), 0) << code;
  }
}

TEST(FontRom, SingleByteGlyphs) {
  // 'A': a pattern with a stroke from the top half to the bottom half.
  const uint8_t* a = machine::font_ank('A');
  EXPECT_GT(dots(a, 16), 15);
  EXPECT_NE(a[3] | a[4], 0);
  EXPECT_NE(a[12], 0);
  // Yen sign and backslash differ; the full block fills the cell.
  EXPECT_NE(std::memcmp(machine::font_ank(0x5C), machine::font_ank(0xFC), 16), 0);
  EXPECT_EQ(dots(machine::font_ank(0x87), 16), 128);
  // The graphic characters, katakana, arrows and control pictures all have patterns.
  for (int code : {0x01, 0x1C, 0x80, 0x95, 0xB1, 0xE0, 0xE9, 0xF1, 0xFC}) {
    EXPECT_GT(dots(machine::font_ank(static_cast<uint8_t>(code)), 16), 3) << std::hex << code;
  }
}

}  // namespace
