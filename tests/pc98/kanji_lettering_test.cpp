/*
 * Draws two-byte characters on a simulated machine and checks the glyph buffer, the pixels and the
 * hardware requests against patterns taken straight from the machine's font. The helpers build the
 * expected sixteen lines, with their own version of the bold rule, and expect_page lays them over
 * a known box. The placement cases cover both ways of fetching a glyph; a separate test searches
 * the font for lines that isolate the bold rule.
 */
#include "pc98/display/kanji_lettering.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "machine/cpu.h"
#include "machine/font_rom.h"
#include "pc98/display/graphics.h"
#include "tests/pc98/trace_reading.h"
#include "tests/support/pixels.h"
#include "tests/support/program_runner.h"
#include "tests/support/shift_jis.h"

namespace {

using pc98_test::condensed;
using pc98_test::trace_lines;
using test_support::pixel;
using test_support::run_raw;
using test_support::RunOptions;
using test_support::RunResult;

// A glyph line as 16 dots, dot 0 in bit 15.
uint16_t line_dots(const uint8_t* glyph, int line) {
  return static_cast<uint16_t>(glyph[2 * line] << 8 | glyph[2 * line + 1]);
}

// Each dot also sets its left neighbour, and dot 0 wraps round to dot 15: 8000h becomes 8001h and
// 0400h becomes 0C00h. The cast drops the bit that the left shift pushes past bit 15.
uint16_t bold(uint16_t dots) {
  return static_cast<uint16_t>(dots | dots << 1 | dots >> 15);
}

// Hiragana a: Shift-JIS 82A0h, JIS 2422h.
const char kA[] = "\x82\xA0";
// The font lookup takes the first JIS byte less 20h, so 24h is passed as 04h, the same value that
// the drawing code sends to port A3.
const uint8_t* glyph_a() {
  return machine::font_kanji(0x04, 0x22);
}

std::array<uint16_t, 16> glyph_lines(const uint8_t* glyph, bool thick) {
  std::array<uint16_t, 16> lines{};
  for (int i = 0; i < 16; ++i) lines[i] = thick ? bold(line_dots(glyph, i)) : line_dots(glyph, i);
  return lines;
}

// Every pixel of the page: `under` inside the box drawn first (or 0), the face colour at the
// glyph's set dots.
void expect_page(const machine::DisplaySnapshot& s, int gx, int gy,
                 const std::array<uint16_t, 16>& lines, int face, int box_colour, int bx1, int by1,
                 int bx2, int by2) {
  for (int y = 0; y < 400; ++y) {
    for (int x = 0; x < 640; ++x) {
      int expected = (x >= bx1 && x <= bx2 && y >= by1 && y <= by2) ? box_colour : 0;
      int d = x - gx;
      int line = y - gy;
      // Dots that are not set fall through to the background, so a routine that painted the whole
      // 16 by 16 cell would fail here.
      if (d >= 0 && d < 16 && line >= 0 && line < 16 && (lines[line] & (0x8000 >> d))) {
        expected = face;
      }
      ASSERT_EQ(pixel(s, 0, x, y), expected) << "pixel " << x << "," << y;
    }
  }
}

// Guards the other tests: with a blank glyph they would compare nothing with nothing and pass.
TEST(KanjiGlyph, TheFontHasAPatternForTheTestGlyph) {
  int dots = 0;
  for (int i = 0; i < 32; ++i) dots += __builtin_popcount(glyph_a()[i]);
  EXPECT_GT(dots, 10);
}

// The low four bits of colour are the face colour and bit 4 asks for bold: 3Ch is face 12, bold,
// and its bit 5 has no effect. With window false the pattern must come through the ports.
struct PlaceCase {
  int16_t x, y, colour;
  bool window;
};

void PrintTo(const PlaceCase& c, std::ostream* os) {
  *os << "x " << c.x << " y " << c.y << " colour " << c.colour << (c.window ? " window" : " ports");
}

class KanjiPlacement : public testing::TestWithParam<PlaceCase> {};

TEST_P(KanjiPlacement, DotsLandAtXPlusDOverWhatWasThere) {
  const PlaceCase& c = GetParam();
  RunOptions options;
  options.config.kcg_window = c.window;
  options.trace = true;
  std::array<uint8_t, 32> buffer{};
  uint8_t grcg_copy = 0xEE;
  RunResult result = run_raw(
      [&] {
        // The box starts 4 pixels right of and 2 rows below the glyph's corner, so some of the
        // glyph falls on the box and some on empty screen.
        box_fill(c.x + 4, c.y + 2, c.x + 30, c.y + 20, 5);
        pc98_test::mark(1);
        kanji_glyph_draw(kA, c.x, c.y, c.colour);
        // Copied inside the body, so that the check sees the buffer as this draw left it.
        std::copy(glyph_buffer, glyph_buffer + 32, buffer.begin());
        grcg_copy = machine::peekb(0, 0x495);
      },
      options);
  bool thick = (c.colour & 0x10) != 0;
  auto lines = glyph_lines(glyph_a(), thick);
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(line_dots(buffer.data(), i), lines[i]) << "glyph_buffer line " << i;
  }
  expect_page(*result.screen, c.x, c.y, lines, c.colour & 0x0F, 5, c.x + 4, c.y + 2, c.x + 30,
              c.y + 20);
  EXPECT_EQ(grcg_copy, 0x00);

  auto trace = pc98_test::after_mark(trace_lines(result.trace), 1);
  std::vector<std::string> expected = {"out 68 0B", "out A1 22", "out A3 04"};
  // Through the ports a line takes two selections, left half at line + 20h and right half at the
  // line number, each followed by one read. With the window these 64 accesses are absent.
  if (!c.window) {
    for (int i = 0; i < 16; ++i) {
      char left[16], right[16];
      std::snprintf(left, sizeof left, "out A5 %02X", i + 0x20);
      std::snprintf(right, sizeof right, "out A5 %02X", i);
      expected.insert(expected.end(), {left, "in A9", right, "in A9"});
    }
  }
  expected.push_back("out 68 0A");
  char tile[4][16];
  for (int n = 0; n < 4; ++n) {
    std::snprintf(tile[n], sizeof tile[n], "out 7E %s", (c.colour >> n) & 1 ? "FF" : "00");
  }
  // The font access is closed by 0A on port 68 before the GRCG is switched on. The tiles follow
  // the colour bits: 3Ch gives 00, 00, FF, FF.
  expected.insert(expected.end(), {"out 7C C0", tile[0], tile[1], tile[2], tile[3], "out 7C 00"});
  EXPECT_EQ(condensed(trace), expected);
}

// x 96 is on a word boundary, while 101, 203, 200 and 7 make the glyph straddle two words. Colour
// 10h draws in 0, which has to erase the box under the dots.
INSTANTIATE_TEST_SUITE_P(Cases, KanjiPlacement,
                         testing::Values(PlaceCase{96, 40, 7, true}, PlaceCase{96, 40, 7, false},
                                         PlaceCase{101, 40, 2, true}, PlaceCase{101, 41, 2, false},
                                         PlaceCase{203, 7, 0x18, true},   // colour 8, bold
                                         PlaceCase{200, 7, 0x10, false},  // colour 0, bold
                                         PlaceCase{7, 100, 0x3C, true}));

// The bold rule needs lines whose only dot is 0 (wraps round to 15) and 5: found in the font.
TEST(KanjiGlyph, BoldGrowsLeftAndWrapsDotZeroToFifteen) {
  struct Found {
    uint8_t j1 = 0, j2 = 0;
    int line = -1;
  };
  auto find_line = [](uint16_t dots) {
    Found f;
    // The tests on f.line end both outer loops after a hit, as the break leaves just the line
    // loop. The first match in JIS order wins.
    for (int j1 = 0x21; j1 <= 0x7E && f.line < 0; ++j1) {
      for (int j2 = 0x21; j2 <= 0x7E && f.line < 0; ++j2) {
        const uint8_t* g =
            machine::font_kanji(static_cast<uint8_t>(j1 - 0x20), static_cast<uint8_t>(j2));
        for (int i = 0; i < 16; ++i) {
          if (line_dots(g, i) == dots) {
            f = {static_cast<uint8_t>(j1), static_cast<uint8_t>(j2), i};
            break;
          }
        }
      }
    }
    return f;
  };
  for (auto [dots, expected] : {std::pair<uint16_t, uint16_t>{0x8000, 0x8001}, {0x0400, 0x0C00}}) {
    Found f = find_line(dots);
    // The skip returns from the whole test, so a font without the first pattern leaves the second
    // one untried as well.
    if (f.line < 0) GTEST_SKIP() << "no glyph line with only " << std::hex << dots;
    // Shift-JIS of the found JIS code.
    const std::string pair = test_support::jis_to_sjis(f.j1, f.j2);
    const char* text = pair.c_str();
    uint16_t drawn = 0;
    RunResult result = run_raw([&] {
      kanji_glyph_draw(text, 320, 16, 0x1F);
      drawn = line_dots(glyph_buffer, f.line);
    });
    EXPECT_EQ(drawn, expected) << std::hex << dots;
    // Face 15 sets every plane, so plane 3 alone is enough to check. x 320 is byte 40 of the
    // 80-byte row and word-aligned, which puts the 16 dots in exactly two bytes.
    const auto& i_plane = result.screen->plane[0][3];
    EXPECT_EQ(i_plane[(16 + f.line) * 80 + 40], expected >> 8);
    EXPECT_EQ(i_plane[(16 + f.line) * 80 + 41], expected & 0xFF);
  }
}

}  // namespace
