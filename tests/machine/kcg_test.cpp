// The kanji character generator through both reading paths: port A9h and the A4000h window.
#include <gtest/gtest.h>

#include "machine/font_rom.h"
#include "tests/machine/machine_fixture.h"

namespace {

using machine::inp;
using machine::outp;
using machine::peekb;
using machine_test::TestMachine;

// A pattern in which every byte tells its glyph, line and half.
uint8_t kanji_byte(uint8_t j1, uint8_t j2, int i) {
  // The sum is cut to 8 bits. For 04h, 22h and byte 5 it is 28 + 102 + 55 + 1 = 186, or BAh. The
  // unequal factors make swapped code bytes give another result.
  return static_cast<uint8_t>(j1 * 7 + j2 * 3 + i * 11 + 1);
}
const uint8_t* test_kanji(uint8_t j1, uint8_t j2) {
  // One buffer serves every call, so a returned pointer holds its glyph only until the next call.
  static uint8_t glyph[32];
  for (int i = 0; i < 32; ++i) glyph[i] = kanji_byte(j1, j2, i);
  return glyph;
}
const uint8_t* test_ank(uint8_t code) {
  static uint8_t glyph[16];
  // The line number goes into the high four bits, so the 16 lines all differ: code 41h gives 1Bh,
  // then 0Bh.
  for (int i = 0; i < 16; ++i) glyph[i] = static_cast<uint8_t>(code ^ (i << 4) ^ 0x5A);
  return glyph;
}

// Both arrays use the glyph's own layout, two bytes a line with the left half at the even index,
// so they compare index by index.
struct Read {
  uint8_t port[32];
  uint8_t window[32];
};

// The program's two reading paths for the code written to A1h, A3h.
Read read_glyph(TestMachine& t, uint8_t a1, uint8_t a3) {
  Read got{};
  t.run([&] {
    outp(0x68, 0x0B);
    outp(0xA1, a1);
    outp(0xA3, a3);
    for (int i = 0; i < 16; ++i) {
      outp(0xA5, static_cast<uint8_t>(i + 0x20));
      got.port[2 * i] = inp(0xA9);
      outp(0xA5, static_cast<uint8_t>(i));
      got.port[2 * i + 1] = inp(0xA9);
    }
    for (int i = 0; i < 32; ++i) got.window[i] = peekb(0xA400, static_cast<uint16_t>(i));
    outp(0x68, 0x0A);
  });
  return got;
}

TEST(Kcg, BothPathsGiveTheGlyphOfTheCodeWritten) {
  struct Case {
    const char* name;
    uint8_t a1, a3;
    uint8_t j1, j2;  // the glyph expected
  };
  // A1h takes the second JIS byte and A3h the first less 20h, so JIS 2422h is written as 22h and
  // 04h.
  const Case cases[] = {
      {"hiragana a (JIS 2422h)", 0x22, 0x04, 0x04, 0x22},
      {"kanji (JIS 3021h)", 0x21, 0x10, 0x10, 0x21},
      {"bit 7 of both bytes ignored", 0xA1, 0x90, 0x10, 0x21},
      {"last row (JIS 7426h)", 0x26, 0x54, 0x54, 0x26},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestMachine t;
    t.core().hardware().set_glyph_source({test_kanji, test_ank});
    Read got = read_glyph(t, c.a1, c.a3);
    for (int i = 0; i < 32; ++i) {
      EXPECT_EQ(got.port[i], kanji_byte(c.j1, c.j2, i)) << "port byte " << i;
      EXPECT_EQ(got.window[i], kanji_byte(c.j1, c.j2, i)) << "window byte " << i;
    }
  }
}

TEST(Kcg, AnAnkCodeGivesItsEightDotGlyphInBothHalves) {
  TestMachine t;
  t.core().hardware().set_glyph_source({test_kanji, test_ank});
  // A zero in A1h makes the byte in A3h a single-byte code.
  Read got = read_glyph(t, 0x00, 0x41);
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(got.port[2 * i], test_ank(0x41)[i]);
    EXPECT_EQ(got.port[2 * i + 1], test_ank(0x41)[i]);
    EXPECT_EQ(got.window[2 * i], test_ank(0x41)[i]);
  }
}

TEST(Kcg, TheMachinesOwnGlyphImageIsWhatBothPathsRead) {
  TestMachine t;
  // No glyph source is set here, so the reads must match the built-in font.
  Read got = read_glyph(t, 0x22, 0x04);
  const uint8_t* glyph = machine::font_kanji(0x04, 0x22);
  for (int i = 0; i < 32; ++i) {
    EXPECT_EQ(got.port[i], glyph[i]);
    EXPECT_EQ(got.window[i], glyph[i]);
  }
}

TEST(Kcg, TheWindowRepeatsItsThirtyTwoBytesAndIgnoresWrites) {
  TestMachine t;
  t.core().hardware().set_glyph_source({test_kanji, test_ank});
  uint8_t far_byte = 0, written = 0;
  t.run([&] {
    outp(0xA1, 0x22);
    outp(0xA3, 0x04);
    far_byte = peekb(0xA400, 0x0FE5);  // 32 x 127 + 5
    // The byte there is BAh, so a write of 0 that took effect would be seen.
    machine::pokeb(0xA400, 5, 0x00);
    written = peekb(0xA400, 5);
  });
  EXPECT_EQ(far_byte, kanji_byte(0x04, 0x22, 5));
  EXPECT_EQ(written, kanji_byte(0x04, 0x22, 5));
}

}  // namespace
