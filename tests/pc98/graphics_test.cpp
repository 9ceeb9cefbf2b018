/*
 * Runs the drawing, page, clear and palette routines on a simulated machine and compares the
 * resulting screen planes and the recorded port and interrupt accesses with fixed expectations.
 * The body handed to run_traced or run_raw makes the calls; the result carries the screen and,
 * when tracing is on, the trace text. Tests that check requests put numbered marks between calls,
 * so that after_mark can cut out the lines from one mark up to the next and condensed can shorten
 * them for comparison. The box and line tables feed a single parameterised test that checks page 0
 * pixel by pixel.
 */
#include "pc98/display/graphics.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "machine/cpu.h"
#include "tests/pc98/trace_reading.h"
#include "tests/support/pixels.h"
#include "tests/support/program_runner.h"

namespace {

using pc98_test::condensed;
using pc98_test::trace_lines;
using test_support::pixel;
using test_support::run_raw;
using test_support::RunOptions;
using test_support::RunResult;

struct Area {
  int left, top, right, bottom;  // inclusive; an empty list draws nothing
};

// The areas count as a union, so overlaps do no harm, and the rest of the page must stay 0. A case
// with colour 0 would therefore prove nothing about where the routine draws.
struct DrawCase {
  const char* name;
  std::function<void()> draw;
  int colour;
  std::vector<Area> areas;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to describe the
// parameter, since a std::function has no readable form.
void PrintTo(const DrawCase& c, std::ostream* os) {
  *os << c.name;
}

// Pass a config to change the machine, as the test without a GRCG does; otherwise a default one is
// used. The trace costs output on every run, so tests that look at pixels alone call run_raw
// directly.
RunResult run_traced(const std::function<void()>& body, machine::MachineConfig config = {}) {
  RunOptions options;
  options.config = config;
  options.trace = true;
  return run_raw(body, options);
}

class GraphicsDraw : public testing::TestWithParam<DrawCase> {};

// Scans all 640 by 400 pixels instead of the expected areas alone, so a stray pixel outside them
// fails as surely as a missing one inside.
TEST_P(GraphicsDraw, ColoursExactlyTheExpectedPixels) {
  const DrawCase& c = GetParam();
  RunResult result = run_traced([&] { c.draw(); });
  for (int y = 0; y < 400; ++y) {
    for (int x = 0; x < 640; ++x) {
      bool inside = false;
      for (const Area& a : c.areas) {
        inside = inside || (x >= a.left && x <= a.right && y >= a.top && y <= a.bottom);
      }
      // ASSERT stops at the first wrong pixel; EXPECT could report up to 256000 failures for one
      // bad case.
      ASSERT_EQ(pixel(*result.screen, 0, x, y), inside ? c.colour : 0) << "pixel " << x << "," << y;
    }
  }
  // The GRCG is on only inside the operation.
  auto grcg = pc98_test::only(trace_lines(result.trace), "out 7C");
  // A case that draws nothing may return before it touches the GRCG, so switching on is required
  // just where pixels are expected. If the GRCG was used at all, the last write must still switch
  // it off.
  if (!c.areas.empty()) {
    ASSERT_FALSE(grcg.empty());
    EXPECT_EQ(condensed(grcg.front()), "out 7C C0");
  }
  if (!grcg.empty()) {
    EXPECT_EQ(condensed(grcg.back()), "out 7C 00");
  }
}

// Both corners are inclusive, and the cases are chosen around 16-pixel words: x 3 to 50 has a
// partial word at 3 to 15, two full words at 16 to 47 and a partial one at 48 to 50. Coordinates
// past the edge are clamped, so 1000 becomes 639 across or 399 down. A negative x counts as 639:
// from -1 to 630 the corners end up swapped and pixels 630 to 639 are filled.
INSTANTIATE_TEST_SUITE_P(
    BoxFill, GraphicsDraw,
    testing::Values(
        DrawCase{"one_pixel", [] { box_fill(7, 9, 7, 9, 15); }, 15, {{7, 9, 7, 9}}},
        DrawCase{"word_edges_3_to_18", [] { box_fill(3, 0, 18, 0, 5); }, 5, {{3, 0, 18, 0}}},
        DrawCase{"inside_one_word_3_to_12", [] { box_fill(3, 2, 12, 4, 9); }, 9, {{3, 2, 12, 4}}},
        DrawCase{"aligned_word", [] { box_fill(16, 1, 31, 1, 7); }, 7, {{16, 1, 31, 1}}},
        DrawCase{"two_neighbour_pixels", [] { box_fill(15, 1, 16, 1, 7); }, 7, {{15, 1, 16, 1}}},
        DrawCase{"words_between", [] { box_fill(3, 5, 50, 6, 12); }, 12, {{3, 5, 50, 6}}},
        DrawCase{"whole_page", [] { box_fill(0, 0, 639, 399, 6); }, 6, {{0, 0, 639, 399}}},
        DrawCase{"clamped_right", [] { box_fill(600, 10, 1000, 12, 3); }, 3, {{600, 10, 639, 12}}},
        DrawCase{"corners_swapped", [] { box_fill(20, 30, 5, 20, 1); }, 1, {{5, 20, 20, 30}}},
        DrawCase{"negative_is_639", [] { box_fill(-1, 5, 630, 5, 2); }, 2, {{630, 5, 639, 5}}},
        DrawCase{"clamped_bottom", [] { box_fill(0, 398, 15, 1000, 4); }, 4, {{0, 398, 15, 399}}}),
    [](const testing::TestParamInfo<DrawCase>& info) { return std::string(info.param.name); });

// Different rows select the vertical form, which leaves out the end row: y 5 to 9 colours rows 5
// to 8, and an upward line draws nothing. Its x range is a mask, so x 3 to 12 gives a bar ten
// pixels wide. Equal rows select the horizontal form, where both ends are inclusive and may be
// swapped. Unlike box_fill it does not clamp: a start at -5 or 641, or row 401, draws nothing. A
// line from 0 to 0 also draws nothing, although one from 5 to 5 colours its pixel.
INSTANTIATE_TEST_SUITE_P(
    LineHv, GraphicsDraw,
    testing::Values(
        DrawCase{
            "vertical_end_row_left_out", [] { line_hv(10, 5, 10, 9, 11); }, 11, {{10, 5, 10, 8}}},
        DrawCase{"vertical_upwards_draws_nothing", [] { line_hv(10, 9, 10, 5, 11); }, 11, {}},
        DrawCase{"vertical_two_rows_one_pixel",
                 [] { line_hv(100, 0, 100, 1, 13); },
                 13,
                 {{100, 0, 100, 0}}},
        DrawCase{
            "vertical_mask_x1_to_x2", [] { line_hv(3, 10, 12, 20, 14); }, 14, {{3, 10, 12, 19}}},
        DrawCase{"horizontal_swapped", [] { line_hv(20, 7, 5, 7, 10); }, 10, {{5, 7, 20, 7}}},
        DrawCase{"horizontal_ending_at_0", [] { line_hv(0, 3, 0, 3, 10); }, 10, {}},
        DrawCase{"horizontal_two_pixels", [] { line_hv(0, 3, 1, 3, 10); }, 10, {{0, 3, 1, 3}}},
        DrawCase{"horizontal_one_pixel", [] { line_hv(5, 3, 5, 3, 10); }, 10, {{5, 3, 5, 3}}},
        DrawCase{"horizontal_two_words", [] { line_hv(15, 0, 16, 0, 9); }, 9, {{15, 0, 16, 0}}},
        DrawCase{
            "horizontal_whole_row", [] { line_hv(639, 399, 0, 399, 1); }, 1, {{0, 399, 639, 399}}},
        DrawCase{"horizontal_left_end_beyond_640", [] { line_hv(641, 3, 700, 3, 10); }, 10, {}},
        DrawCase{"horizontal_row_beyond_400", [] { line_hv(0, 401, 10, 401, 10); }, 10, {}},
        DrawCase{"horizontal_negative_left_end", [] { line_hv(-5, 3, 10, 3, 10); }, 10, {}}),
    [](const testing::TestParamInfo<DrawCase>& info) { return std::string(info.param.name); });

// Reads raw plane bytes, because a swapped byte order could stay hidden if the pixel helper made
// the same mistake. Pixels 3 to 15 give the word 1FFF, stored as 1F then FF; pixels 16 to 18 give
// E000, stored as E0 then 00.
TEST(GraphicsPixelLayout, LeftEightPixelsGoToTheEvenByte) {
  RunResult result = run_raw([] {
    box_fill(3, 0, 18, 0, 1);
    line_hv(16, 1, 16, 2, 1);
  });
  // Indexes are page, then plane. Colour 1 sets plane 0 alone, and a row takes 80 bytes, so b[80 +
  // 2] lies in row 1.
  const auto& b = result.screen->plane[0][0];
  EXPECT_EQ(b[0], 0x1F);
  EXPECT_EQ(b[1], 0xFF);
  EXPECT_EQ(b[2], 0xE0);
  EXPECT_EQ(b[3], 0x00);
  EXPECT_EQ(b[80 + 2], 0x80);  // pixel 16: bit 7 of the even byte of word 1
  EXPECT_EQ(b[80 + 3], 0x00);
}

// Colours 5 and 10 share no plane bits (0101 and 1010), so a fill that set its own planes without
// clearing the others would leave 15 at pixels 8 to 11. The line in colour 0 has to clear planes,
// not skip them.
TEST(GraphicsDraw, ColoursEveryPlaneAndKeepsOtherPixels) {
  RunResult result = run_raw([] {
    box_fill(0, 0, 31, 0, 5);
    box_fill(8, 0, 11, 0, 10);
    line_hv(20, 0, 22, 0, 0);
  });
  for (int x = 0; x < 32; ++x) {
    int expected = (x >= 8 && x <= 11) ? 10 : (x >= 20 && x <= 22) ? 0 : 5;
    EXPECT_EQ(pixel(*result.screen, 0, x, 0), expected) << x;
  }
}

TEST(GraphicsGrcg, SetModeAndTileKeepWorkAreaCopiesQuickSwitchingDoesNot) {
  // The flags start at the opposite of the value expected later, so a call that never ran cannot
  // pass.
  uint8_t work_after_box[5] = {};
  bool flag_after_mode = true, flag_after_tile = false;
  RunResult result = run_traced([&] {
    box_fill(0, 0, 7, 0, 0x0A);
    // 0:0495 holds the mode copy and the four bytes after it the tile copies, plane 0 first. They
    // are read at once, before the later calls in this body can alter them.
    for (int i = 0; i < 5; ++i) work_after_box[i] = machine::peekb(0, 0x495 + i);
    pc98_test::mark(1);
    line_hv(0, 2, 7, 2, 0x05);
    line_hv(0, 3, 0, 9, 0x05);
    graphics_clear();
    pc98_test::mark(2);
    // Interrupts are off on entry to the first call and on for the second, which shows that the
    // routines put back the caller's state instead of enabling interrupts unconditionally.
    machine::cli();
    grcg_set_mode(0xC0);
    flag_after_mode = machine::interrupts_enabled();
    machine::sti();
    grcg_set_tile(0x03);
    flag_after_tile = machine::interrupts_enabled();
    grcg_set_mode(0x00);
  });
  // Mode 00 is the state after the box is finished. Colour 0Ah is 1010, so planes 0 to 3 have the
  // tiles 00, FF, 00, FF.
  EXPECT_EQ(work_after_box[0], 0x00);
  EXPECT_EQ(work_after_box[1], 0x00);
  EXPECT_EQ(work_after_box[2], 0xFF);
  EXPECT_EQ(work_after_box[3], 0x00);
  EXPECT_EQ(work_after_box[4], 0xFF);
  auto lines = trace_lines(result.trace);
  // Three groups of six writes: the horizontal line, the vertical line and the clear. Each is mode
  // on, four tiles, mode off. Colour 5 gives FF, 00, FF, 00; the clear uses mode 80 with zero
  // tiles.
  EXPECT_EQ(condensed(pc98_test::after_mark(lines, 1)),
            (std::vector<std::string>{
                "out 7C C0", "out 7E FF", "out 7E 00", "out 7E FF", "out 7E 00", "out 7C 00",
                "out 7C C0", "out 7E FF", "out 7E 00", "out 7E FF", "out 7E 00", "out 7C 00",
                "out 7C 80", "out 7E 00", "out 7E 00", "out 7E 00", "out 7E 00", "out 7C 00"}));
  EXPECT_FALSE(flag_after_mode) << "the caller's disabled interrupts stay disabled";
  EXPECT_TRUE(flag_after_tile);
  std::vector<uint8_t> work;
  // A second run checks the copies after a line and a clear. Had the line updated them, its colour
  // 5 would show as FF, 00, FF, 00; the values of the earlier box must still be there.
  run_raw([&] {
    box_fill(0, 0, 7, 0, 0x0A);
    line_hv(0, 2, 7, 2, 0x05);
    graphics_clear();
    for (uint16_t i = 0; i < 5; ++i) work.push_back(machine::peekb(0, 0x495 + i));
  });
  EXPECT_EQ(work, (std::vector<uint8_t>{0x00, 0x00, 0xFF, 0x00, 0xFF}));
}

// Both pages are filled first. Port A6 is set to 1 before the second fill and stays so, which
// makes page 1 the one to clear and leaves page 0 as the witness that nothing else was touched.
TEST(GraphicsClear, WithGrcgClearsAllFourPlanesOfTheDrawnPage) {
  RunResult result = run_traced([] {
    box_fill(0, 0, 639, 399, 15);
    machine::outp(0xA6, 1);
    box_fill(0, 0, 639, 399, 15);
    pc98_test::mark(1);
    graphics_clear();
  });
  EXPECT_EQ(condensed(pc98_test::after_mark(trace_lines(result.trace), 1)),
            (std::vector<std::string>{"out 7C 80", "out 7E 00", "out 7E 00", "out 7E 00",
                                      "out 7E 00", "out 7C 00"}));
  for (int n = 0; n < 4; ++n) {
    for (int i = 0; i < 32000; ++i) {
      ASSERT_EQ(result.screen->plane[1][n][i], 0) << "plane " << n << " byte " << i;
      ASSERT_EQ(result.screen->plane[0][n][i], 0xFF) << "page 0 is not drawn";
    }
  }
}

// The planes are filled by plain memory writes, 16000 words or 32000 bytes per segment. The
// routine must then clear three planes without any port access or interrupt, hence the empty
// trace. The fourth plane, at E000, keeps its FF bytes.
TEST(GraphicsClear, WithoutGrcgClearsPlanesBRGAndLeavesI) {
  machine::MachineConfig config;
  config.grcg_present = false;
  RunResult result = run_traced(
      [] {
        for (uint16_t seg : {0xA800, 0xB000, 0xB800, 0xE000}) {
          machine::far_fill_words(seg, 0, 0xFFFF, 16000);
        }
        pc98_test::mark(1);
        graphics_clear();
      },
      config);
  EXPECT_TRUE(pc98_test::after_mark(trace_lines(result.trace), 1).empty());
  for (int i = 0; i < 32000; ++i) {
    ASSERT_EQ(result.screen->plane[0][0][i], 0);
    ASSERT_EQ(result.screen->plane[0][1][i], 0);
    ASSERT_EQ(result.screen->plane[0][2][i], 0);
    ASSERT_EQ(result.screen->plane[0][3][i], 0xFF);
  }
}

TEST(GraphicsStartStopReset, RequestsAndDisplayState) {
  RunResult result = run_traced([] {
    pc98_test::mark(1);
    graphics_start();
    pc98_test::mark(2);
    // Pages 1 and 0 are both filled with 15 before the reset, page 1 first, so the end state tells
    // which page the reset clears. The argument 0x101 reaches port A4 as 01.
    set_draw_page(1);
    set_display_page(0x101);
    box_fill(0, 0, 639, 399, 15);
    palette_set(8, 9, 9, 9);
    machine::outp(0xA6, 0);
    box_fill(0, 0, 639, 399, 15);
    pc98_test::mark(3);
    graphics_reset();
    pc98_test::mark(4);
  });
  auto lines = trace_lines(result.trace);
  auto start = pc98_test::after_mark(lines, 1);
  EXPECT_EQ(condensed(start), (std::vector<std::string>{"int 18 4200", "int 18 1B00", "out 6A 41",
                                                        "out 6A 01", "int 18 4000"}));
  // The high byte of CX, CH, is a parameter of this request that the condensed line does not show,
  // so it is read from the full trace line.
  EXPECT_EQ(pc98_test::reg_before(start[0], "CX") >> 8, 0xC0);
  // Just the first two lines matter here, as the box fills and the palette write follow in the
  // same section.
  EXPECT_EQ(condensed(pc98_test::after_mark(lines, 2)).front(), "out A6 01");
  EXPECT_EQ(condensed(pc98_test::after_mark(lines, 2))[1], "out A4 01");
  auto reset = pc98_test::after_mark(lines, 3);
  // No write to port 7C appears in the list, yet page 0 ends up empty: the reset does not clear
  // through the GRCG.
  EXPECT_EQ(condensed(reset),
            (std::vector<std::string>{"int 18 0C00", "int 18 4100", "int 18 4000", "int 18 4200",
                                      "out A4 00", "out A6 00", "out 6A 01", "out 6A 01",
                                      "out A8 00", "out AC 00", "out AA 00", "out AE 00",
                                      "out A8 08", "out AC 00", "out AA 00", "out AE 00"}));
  EXPECT_EQ(pc98_test::reg_before(reset[3], "CX") >> 8, 0xC0);
  const auto& s = *result.screen;
  EXPECT_TRUE(s.graphics_display);
  EXPECT_TRUE(s.analog_mode);
  EXPECT_EQ(s.display_page, 0);
  // Entry 8 was set to 9, 9, 9 above, so zeros prove that the reset wrote it.
  EXPECT_EQ(s.analog_palette[8], (std::array<uint8_t, 3>{0, 0, 0}));
  for (int n = 0; n < 4; ++n) {
    for (int i = 0; i < 32000; ++i) ASSERT_EQ(s.plane[0][n][i], 0);
    EXPECT_EQ(s.plane[1][n][100], 0xFF) << "page 1 is left alone";
  }
  RunResult stopped = run_traced([] {
    graphics_start();
    pc98_test::mark(1);
    graphics_stop();
  });
  EXPECT_EQ(condensed(pc98_test::after_mark(trace_lines(stopped.trace), 1)),
            std::vector<std::string>{"int 18 4100"});
  EXPECT_FALSE(stopped.screen->graphics_display);
}

TEST(GraphicsPalette, SetWritesNumberRedGreenBlue) {
  RunResult result = run_traced([] {
    machine::outp(0x6A, 0x01);
    pc98_test::mark(1);
    // Blue is 13h on purpose: the port receives the whole byte, while the palette keeps the low
    // four bits, 3.
    palette_set(3, 1, 2, 0x13);
  });
  EXPECT_EQ(condensed(pc98_test::after_mark(trace_lines(result.trace), 1)),
            (std::vector<std::string>{"out A8 03", "out AC 01", "out AA 02", "out AE 13"}));
  EXPECT_EQ(result.screen->analog_palette[3], (std::array<uint8_t, 3>{1, 2, 3}));
}

// The table columns are red, green, blue, taken from bits 2, 1 and 0 of the number, so entry 4 is
// 15, 0, 0. mask_table[i] keeps the pixels of a word from i onwards; entry 16 is needed as the
// empty mask.
TEST(GraphicsPalette, DefaultTableAndMaskTable) {
  for (int n = 0; n < 16; ++n) {
    EXPECT_EQ(default_palette_table[n][0], n & 4 ? 15 : 0) << n;
    EXPECT_EQ(default_palette_table[n][1], n & 2 ? 15 : 0) << n;
    EXPECT_EQ(default_palette_table[n][2], n & 1 ? 15 : 0) << n;
  }
  EXPECT_EQ(mask_table[0], 0xFFFF);
  EXPECT_EQ(mask_table[1], 0x7FFF);
  EXPECT_EQ(mask_table[15], 0x0001);
  EXPECT_EQ(mask_table[16], 0x0000);
}

TEST(GraphicsPalette, RestoreDigitalLeavesDefaultTableAndEightColours) {
  RunResult result = run_traced([] {
    machine::outp(0x6A, 0x01);
    // All entries start at 7, a level that the default table does not contain, so an entry left
    // unwritten would show.
    for (int16_t n = 0; n < 16; ++n) palette_set(n, 7, 7, 7);
    pc98_test::mark(1);
    palette_restore_digital();
  });
  auto lines = condensed(pc98_test::after_mark(trace_lines(result.trace), 1));
  // Sixteen entries of four writes each, then the mode switch and four digital palette registers.
  // The order matters: the same ports carry analog entries before the write to 6A and packed
  // colour codes after it.
  ASSERT_EQ(lines.size(), 64u + 5u);
  EXPECT_EQ(lines[4 * 4 + 0], "out A8 04");
  EXPECT_EQ(lines[4 * 4 + 1], "out AC 0F");
  EXPECT_EQ(lines[4 * 4 + 2], "out AA 00");
  EXPECT_EQ(lines[4 * 4 + 3], "out AE 00");
  // Each register packs two colours, the lower number in the high half: 37 sets colours 3 and 7,
  // 15 sets 1 and 5, 26 sets 2 and 6, 04 sets 0 and 4. Every colour thus maps to itself.
  EXPECT_EQ(
      std::vector<std::string>(lines.begin() + 64, lines.end()),
      (std::vector<std::string>{"out 6A 00", "out A8 37", "out AA 15", "out AC 26", "out AE 04"}));
  const auto& s = *result.screen;
  EXPECT_FALSE(s.analog_mode);
  for (int n = 0; n < 16; ++n) {
    EXPECT_EQ(s.analog_palette[n],
              (std::array<uint8_t, 3>{default_palette_table[n][0], default_palette_table[n][1],
                                      default_palette_table[n][2]}))
        << n;
  }
  EXPECT_EQ(s.analog_palette[2], (std::array<uint8_t, 3>{0, 15, 0}));
  EXPECT_EQ(s.analog_palette[4], (std::array<uint8_t, 3>{15, 0, 0}));
  for (int c = 0; c < 8; ++c) EXPECT_EQ(s.digital_palette[c], c) << "colour code " << c;
}

}  // namespace
