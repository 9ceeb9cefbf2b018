/*
 * Runs the text screen routines as small programs on the machine and checks what they leave
 * behind. Typically a test hands run_program a lambda that calls the routines, then judges the
 * outcome from a DisplaySnapshot, from the trace of interrupt requests or from the result's
 * screen. The writer and rectangle tests lay marker values first, so a stray write shows as
 * clearly as a missing one. Tests that read the trace call mark() between pieces and cut them out
 * again with after_mark(). Columns and rows given to the routines count from 1, while VRAM offsets
 * count bytes from 0, with 2 bytes a cell and 160 a row.
 */
#include "pc98/display/text_screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "machine/cpu.h"
#include "tests/pc98/trace_reading.h"
#include "tests/support/program_runner.h"

namespace {

using pc98_test::trace_lines;
using test_support::run_program;
using test_support::RunOptions;

// Neither marker equals a value that a test here expects a routine to write, so an unreached cell
// cannot pass for a written one.
constexpr uint16_t kUntouched = 0x7777;  // code words laid down before a test writes
constexpr uint8_t kUntouchedAttr = 0x99;

// Fills both text planes with marker values so that a cell left alone is visible.
void lay_markers() {
  // Code words lie at segment A000h and attributes at A200h, one word per cell in both, and 2000
  // words make 80 x 25 cells.
  machine::far_fill_words(0xA000, 0, kUntouched, 2000);
  machine::far_fill_words(0xA200, 0, kUntouchedAttr, 2000);
}

// The code word and the attribute byte at a text VRAM byte offset, as the monitor shows them.
std::unique_ptr<machine::DisplaySnapshot> screen_of(machine::Machine& m) {
  auto s = std::make_unique<machine::DisplaySnapshot>();
  m.snapshot(*s);
  return s;
}
// Halving the byte offset gives the cell index: offset 164 is cell 82, column 3 of row 2.
uint16_t code_word(const machine::DisplaySnapshot& s, uint16_t offset) {
  return s.text_code[offset / 2];
}
uint8_t attr_byte(const machine::DisplaySnapshot& s, uint16_t offset) {
  return s.text_attr[offset / 2];
}

struct WriterCase {
  const char* name;
  std::string bytes;
  std::vector<uint16_t> words;  // from the first cell on; the cell after them stays untouched
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// WriterCase.
void PrintTo(const WriterCase& c, std::ostream* os) {
  *os << c.name;
}

// The plain TEST cases below share this name without clashing: they run as suite TextWriter, the
// parameterised ones as Cases/TextWriter.
class TextWriter : public testing::TestWithParam<WriterCase> {};

TEST_P(TextWriter, WritesCodeWords) {
  const WriterCase& c = GetParam();
  run_program(
      [&](int, char**) {
        lay_markers();
        text_put_string(3, 2, c.bytes.c_str());
        return 0;
      },
      pc98_test::inspected([&](machine::Machine& m) {
        const auto s = screen_of(m);
        // Column 3 of row 2 is one row of 160 bytes plus two cells of 2, which leaves a cell to
        // check on either side.
        uint16_t start = 160 + 4;
        for (size_t i = 0; i < c.words.size(); ++i) {
          EXPECT_EQ(code_word(*s, static_cast<uint16_t>(start + 2 * i)), c.words[i])
              << "cell " << i;
        }
        // Catches a writer that goes one cell too far, such as a right half written after a
        // one-cell character.
        EXPECT_EQ(code_word(*s, static_cast<uint16_t>(start + 2 * c.words.size())), kUntouched);
        EXPECT_EQ(code_word(*s, static_cast<uint16_t>(start - 2)), kUntouched);
        EXPECT_EQ(attr_byte(*s, start), kUntouchedAttr) << "the attribute plane is not written";
      }));
}

// Marks, in a case's word list, a cell that the writer steps over without writing, as for a lead
// byte with no valid trail.
const uint16_t U = kUntouched;

// A two-byte character has its JIS row less 20h in the low byte and its second JIS byte in the
// high byte; a right half repeats the word with bit 15 set. 82A0h is JIS 2422h, and 24h - 20h =
// 04h, hence 2204h and A204h. The cases at JIS rows 28h, 29h, 2Bh and 2Ch pin both edges of the
// one-cell range. Literals are split before "A" because it would otherwise be read as one more
// digit of the hex escape.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextWriter,
    testing::Values(WriterCase{"single_bytes", "Ab 1", {0x0041, 0x0062, 0x0020, 0x0031}},
                    WriterCase{"hiragana_a", "\x82\xA0", {0x2204, 0xA204}},
                    WriterCase{
                        "kanji_trail_above_7F", "\x96\xE2", {0x642C, 0xE42C}},  // 問, JIS 4C64h
                    WriterCase{"lead_E0", "\xE0\x40", {0x213F, 0xA13F}},        // JIS 5F21h
                    WriterCase{"lead_as_trail", "\x81\x81", {0x6101, 0xE101}},  // JIS 2161h
                    WriterCase{"jis_row_29_one_cell",
                               "\x85\x40"
                               "A",
                               {0x2109, 0x0041}},
                    WriterCase{"jis_row_2B_one_cell",
                               "\x86\x40"
                               "A",
                               {0x210B, 0x0041}},
                    WriterCase{"jis_row_28_two_cells",
                               "\x84\x9F"
                               "A",
                               {0x2108, 0xA108, 0x0041}},
                    WriterCase{"jis_row_2C_two_cells",
                               "\x86\x9F"
                               "A",
                               {0x210C, 0xA10C, 0x0041}},
                    WriterCase{"lead_before_CR",
                               "\x81\x0D"
                               "A",
                               {U, 0x000D, 0x0041}},
                    WriterCase{"lead_before_7F", "\x81\x7F", {U, 0x007F}},
                    WriterCase{"lead_before_FD", "\x81\xFD", {U, 0x00FD}},
                    WriterCase{"lead_before_lead", "\x81\x20\x82\xA0", {U, 0x0020, 0x2204, 0xA204}},
                    WriterCase{"lone_lead_at_end", "A\x88", {0x0041}},
                    WriterCase{"single_byte_ranges",
                               "\x80\xA0\xDF\xF0\xFF",
                               {0x0080, 0x00A0, 0x00DF, 0x00F0, 0x00FF}}),
    [](const testing::TestParamInfo<WriterCase>& info) { return std::string(info.param.name); });

TEST(TextWriter, PendingLeadIsForgottenByTheNextStringAndPositionStays) {
  run_program(
      [&](int, char**) {
        lay_markers();
        uint16_t position = 0;
        text_write_byte(0x82, position);  // a lead left pending
        EXPECT_TRUE(text_screen_state.sjis_lead.pending);
        // Had the lead survived, A0h would complete 82A0h, a character two cells wide. It must
        // count as a single byte instead.
        text_put_string(1, 1, "\xA0");
        // The saved position is still the start of the string, not the cell after it, so the "B"
        // that follows lands on top of A0h.
        EXPECT_EQ(text_screen_state.text_position, 0);
        text_write_string("B");  // again from text_position
        // Computing an offset also stores it: text_position goes from 0 to 3840 + 158 = 3998 with
        // nothing written there.
        EXPECT_EQ(text_cell_offset(80, 25), 24 * 160 + 79 * 2);
        EXPECT_EQ(text_screen_state.text_position, 24 * 160 + 79 * 2);
        return 0;
      },
      pc98_test::inspected([&](machine::Machine& m) {
        const auto s = screen_of(m);
        EXPECT_EQ(code_word(*s, 0), 0x0042);
        EXPECT_EQ(code_word(*s, 2), kUntouched);
      }));
}

TEST(TextWriter, LongTextGoesOnIntoTheNextRow) {
  run_program(
      [&](int, char**) {
        lay_markers();
        // Column 79 starts at byte 156, so A and B fill the row and C falls at 160, the first cell
        // of row 2.
        text_put_string(79, 1, "ABC");
        text_put_code(5, 3, 0x95);
        return 0;
      },
      pc98_test::inspected([&](machine::Machine& m) {
        const auto s = screen_of(m);
        EXPECT_EQ(code_word(*s, 156), 0x0041);
        EXPECT_EQ(code_word(*s, 158), 0x0042);
        EXPECT_EQ(code_word(*s, 160), 0x0043);
        EXPECT_EQ(code_word(*s, 2 * 160 + 8), 0x0095);
        EXPECT_EQ(attr_byte(*s, 2 * 160 + 8), kUntouchedAttr);
      }));
}

struct RectCase {
  const char* name;
  // Passed on as given: corners may be swapped or zero.
  int16_t x1, y1, x2, y2;
  int left, top, right, bottom;  // the cells expected, 1-based, inclusive
};

void PrintTo(const RectCase& c, std::ostream* os) {
  *os << c.name;
}

class TextRect : public testing::TestWithParam<RectCase> {};

TEST_P(TextRect, ClearAndAttributeCoverTheSameCells) {
  const RectCase& c = GetParam();
  // Each routine gets its own run with fresh markers, since clearing writes both planes while
  // setting attributes must leave the code words alone.
  for (bool clear : {true, false}) {
    run_program(
        [&](int, char**) {
          lay_markers();
          if (clear) {
            text_clear_rect(c.x1, c.y1, c.x2, c.y2);
          } else {
            text_set_attr_rect(c.x1, c.y1, c.x2, c.y2, 2, 0);
          }
          return 0;
        },
        pc98_test::inspected([&](machine::Machine& m) {
          const auto s = screen_of(m);
          for (int row = 1; row <= 25; ++row) {
            for (int column = 1; column <= 80; ++column) {
              bool inside =
                  column >= c.left && column <= c.right && row >= c.top && row <= c.bottom;
              uint16_t offset = static_cast<uint16_t>((row - 1) * 160 + (column - 1) * 2);
              uint16_t code = inside && clear ? 0x0020 : kUntouched;
              // Clearing leaves colour 7, 7 * 32 + 1 = E1h; the attribute call asks for colour 2
              // with no extra, 2 * 32 + 1 = 41h.
              uint8_t attr = !inside ? kUntouchedAttr : clear ? 0xE1 : 0x41;
              // ASSERT leaves the inspection at the first wrong cell, where EXPECT could report
              // thousands.
              ASSERT_EQ(code_word(*s, offset), code) << column << "," << row << " clear " << clear;
              ASSERT_EQ(attr_byte(*s, offset), attr) << column << "," << row << " clear " << clear;
            }
          }
        }));
  }
}

// A zero coordinate counts as 1 and swapped corners are put in order for each axis separately:
// (60,10)-(20,12) covers columns 20 to 60 of rows 10 to 12.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextRect,
    testing::Values(RectCase{"whole_screen", 1, 1, 80, 25, 1, 1, 80, 25},
                    RectCase{"whole_screen_swapped", 80, 25, 1, 1, 1, 1, 80, 25},
                    RectCase{"one_cell", 7, 4, 7, 4, 7, 4, 7, 4},
                    RectCase{"zero_is_one", 0, 0, 3, 2, 1, 1, 3, 2},
                    RectCase{"zero_after_swap", 5, 3, 0, 0, 1, 1, 5, 3},
                    RectCase{"columns_swapped", 60, 10, 20, 12, 20, 10, 60, 12},
                    RectCase{"rows_swapped", 2, 25, 4, 24, 2, 24, 4, 25}),
    [](const testing::TestParamInfo<RectCase>& info) { return std::string(info.param.name); });

struct AttrCase {
  int16_t colour, extra;
  uint8_t attr;
};

// Only the low eight bits survive, so colour 8 gives 256 + 1 = 101h, stored as 01h like colour 0,
// and colour -1 gives -31, stored as E1h like colour 7. Colour 7 with extra 31 reaches exactly 256
// and wraps to 00h. The added one is the bit without which a character is secret.
TEST(TextAttribute, ByteIsColourTimes32PlusOnePlusExtraInEightBits) {
  const AttrCase cases[] = {
      {0, 0, 0x01},  {1, 0, 0x21},  {2, 0, 0x41},  {3, 0, 0x61},  {4, 0, 0x81},
      {5, 0, 0xA1},  {6, 0, 0xC1},  {7, 0, 0xE1},  {8, 0, 0x01},  {9, 0, 0x21},
      {10, 0, 0x41}, {1, 4, 0x25},  {2, 4, 0x45},  {7, 4, 0xE5},  {8, 4, 0x05},  // 18 drawn
      {9, 4, 0x25},  {10, 4, 0x45}, {-1, 0, 0xE1}, {7, 31, 0x00}, {0, 255, 0x00},
  };
  for (const AttrCase& c : cases) {
    run_program(
        [&](int, char**) {
          text_set_attr_rect(1, 1, 1, 1, c.colour, c.extra);
          return 0;
        },
        pc98_test::inspected([&](machine::Machine& m) {
          const auto s = screen_of(m);
          EXPECT_EQ(attr_byte(*s, 0), c.attr) << "colour " << c.colour << " extra " << c.extra;
        }));
  }
}

TEST(TextCursor, PlacesConsoleAndHardwareCursor) {
  struct Case {
    int16_t column, row;
    uint8_t dos_row, dos_column;
    uint16_t offset;
  };
  // The console's bytes count from 0 while the hardware cursor takes a VRAM byte offset: column
  // 12, row 3 becomes row 2, column 11 and 2 * 160 + 22 = 342. Zero again counts as 1.
  const Case cases[] = {{1, 1, 0, 0, 0},
                        {0, 0, 0, 0, 0},
                        {80, 25, 24, 79, 24 * 160 + 158},
                        {12, 3, 2, 11, 2 * 160 + 22}};
  for (const Case& c : cases) {
    auto result = run_program(
        [&](int, char**) {
          pc98_test::mark(1);
          text_set_cursor(c.column, c.row);
          // MS-DOS's console keeps its cursor at 0060:0110h (row) and 0060:011Ch (column).
          EXPECT_EQ(machine::peekb(0x0060, 0x0110), c.dos_row);
          EXPECT_EQ(machine::peekb(0x0060, 0x011C), c.dos_column);
          return 0;
        },
        pc98_test::traced());
    auto lines = pc98_test::after_mark(trace_lines(result.trace), 1);
    // Must be an ASSERT, because lines[0] is read next. It also shows that the console's position
    // is set without a DOS call.
    ASSERT_EQ(pc98_test::condensed(lines), std::vector<std::string>{"int 18 1300"});
    EXPECT_EQ(pc98_test::reg_before(lines[0], "DX"), c.offset);
    EXPECT_EQ(result.screen->cursor_offset, c.offset);
  }
}

TEST(TextCursor, ShowAndHideThroughTheBios) {
  auto result = run_program(
      [&](int, char**) {
        pc98_test::mark(1);
        // Zero hides the cursor (AH=12h) and 5 shows it (AH=11h). The last call hides it, which
        // the final screen check relies on.
        EXPECT_EQ(text_show_cursor(0), 0);
        EXPECT_EQ(text_show_cursor(5), 0);
        EXPECT_EQ(text_show_cursor(0), 0);
        return 0;
      },
      pc98_test::traced());
  EXPECT_EQ(pc98_test::condensed(pc98_test::after_mark(trace_lines(result.trace), 1)),
            (std::vector<std::string>{"int 18 1200", "int 18 1100", "int 18 1200"}));
  EXPECT_FALSE(result.screen->cursor_shown);
}

TEST(TextFunctionKeys, EscapeSequencesThroughTheConsole) {
  for (int16_t show : {0, 1, -3}) {
    auto result = run_program(
        [&](int, char**) {
          pc98_test::mark(1);
          text_function_keys(show);
          return 0;
        },
        pc98_test::traced());
    auto lines = pc98_test::after_mark(trace_lines(result.trace), 1);
    ASSERT_EQ(pc98_test::condensed(lines), std::vector<std::string>{"int 21 0900"});
    // The sense is reversed: the "h" sequence removes the function key line and "l" brings it
    // back. The trace spells the escape byte as the four characters \x1B, hence the doubled
    // backslash.
    EXPECT_EQ(pc98_test::text_argument(lines[0]), show ? "\\x1B[>1l" : "\\x1B[>1h");
    EXPECT_EQ(result.screen->function_key_line, show != 0);
  }
}

TEST(StringLength, CountsBytesBeforeTheZero) {
  EXPECT_EQ(string_length(""), 0);
  EXPECT_EQ(string_length("ABC"), 3);
  // Two kanji of two bytes each: the length is in bytes, not characters.
  EXPECT_EQ(string_length("\x96\xE2\x91\xE8"), 4);
}

// ---- entering and leaving the 25-row screen ----

struct ScreenCase {
  const char* name;
  machine::CrtExtension extension;
  bool start_in_20_rows;
  // In condensed form, vector and AX only, and in the exact order expected.
  std::vector<std::string> enter;  // requests of text_screen_enter
  std::vector<std::string> leave;  // requests of text_screen_leave
};

void PrintTo(const ScreenCase& c, std::ostream* os) {
  *os << c.name;
}

class TextScreenMode : public testing::TestWithParam<ScreenCase> {};

TEST_P(TextScreenMode, EnterGivesTwentyFiveRowsAndLeaveGivesTheModeBack) {
  const ScreenCase& c = GetParam();
  int rows_inside = 0;
  RunOptions options;
  options.config.crt_extension = c.extension;
  options.config.start_in_20_rows = c.start_in_20_rows;
  options.trace = true;
  auto result = run_program(
      [&](int, char**) {
        pc98_test::mark(1);
        text_screen_enter();
        // Ends the piece that belongs to text_screen_enter, so the requests of enter and leave can
        // be compared separately.
        pc98_test::mark(2);
        // A nonzero byte at 0060:0113h means 25 rows. It is read before leaving, as leave may put
        // 20 rows back.
        rows_inside = machine::peekb(0x60, 0x113) != 0 ? 25 : 20;
        pc98_test::mark(3);
        text_screen_leave();
        return 0;
      },
      options);
  auto lines = trace_lines(result.trace);
  auto enter = pc98_test::after_mark(lines, 1);
  auto leave = pc98_test::after_mark(lines, 3);
  EXPECT_EQ(pc98_test::condensed(enter), c.enter);
  EXPECT_EQ(pc98_test::condensed(leave), c.leave);
  EXPECT_EQ(rows_inside, 25);
  EXPECT_EQ(result.screen->rows, c.start_in_20_rows ? 20 : 25);
  // Every probe names its extension's signature.
  for (const auto& line : enter) {
    // Condensing drops BX, so the request is recognised by its short form and the signature read
    // from the full line.
    std::string request = pc98_test::condensed(line);
    if (request == "int 18 1800") {
      EXPECT_EQ(pc98_test::reg_before(line, "BX"), 0x5454);
    }
    if (request == "int 18 180A") {
      EXPECT_EQ(pc98_test::reg_before(line, "BX"), 0x5454);
    }
  }
  // The comparison above does not stop the test, so enter could still be empty here.
  if (!enter.empty()) {
    EXPECT_EQ(pc98_test::reg_before(enter[0], "BX"), 0xC0A3);
  }
  for (const auto& line : pc98_test::only(enter, "int 21")) {
    EXPECT_EQ(pc98_test::text_argument(line), "\\x1B[>3l");
  }
  for (const auto& line : pc98_test::only(leave, "int 21")) {
    EXPECT_EQ(pc98_test::text_argument(line), "\\x1B[>3h");
  }
}

// The requests that the machine's extensions answer; the C0A3h row count asks FF03h only when
// the extension reports bit 4, so those sequences are checked by their fixed parts.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextScreenMode,
    testing::Values(ScreenCase{"plain_bios_25_rows",
                               machine::CrtExtension::none,
                               false,
                               {"int 18 0B00", "int 18 1800", "int 18 0B00"},
                               {"int 18 0B00", "int 18 1800"}},
                    ScreenCase{"plain_bios_20_rows",
                               machine::CrtExtension::none,
                               true,
                               {"int 18 0B00", "int 18 1800", "int 18 0B00", "int 21 0900"},
                               {"int 18 0B00", "int 18 1800", "int 21 0900"}},
                    ScreenCase{"extension_5454_25_rows",
                               machine::CrtExtension::sig_5454,
                               false,
                               {"int 18 0B00", "int 18 1800", "int 18 180A", "int 18 1802",
                                "int 18 1804", "int 18 0B00"},
                               {"int 18 0B00", "int 18 1800", "int 18 180B"}},
                    ScreenCase{"extension_5454_20_rows",
                               machine::CrtExtension::sig_5454,
                               true,
                               {"int 18 0B00", "int 18 1800", "int 18 180A", "int 18 1802",
                                "int 18 1804", "int 18 0B00", "int 18 0A00"},
                               {"int 18 0B00", "int 18 1800", "int 18 180B"}}),
    [](const testing::TestParamInfo<ScreenCase>& info) { return std::string(info.param.name); });

// The exact length of the enter sequence is left open, since FF03h appears only for some extension
// reports. Its first two requests, its last two and the set of permitted ones are checked instead.
TEST(TextScreenModeC0A3, EnterSwitchesOnlyFromTwentyRows) {
  for (bool twenty : {false, true}) {
    RunOptions options;
    options.config.crt_extension = machine::CrtExtension::sig_c0a3;
    options.config.start_in_20_rows = twenty;
    options.trace = true;
    int rows_inside = 0;
    auto result = run_program(
        [&](int, char**) {
          pc98_test::mark(1);
          text_screen_enter();
          pc98_test::mark(2);
          rows_inside = machine::peekb(0x60, 0x113) != 0 ? 25 : 20;
          pc98_test::mark(3);
          text_screen_leave();
          return 0;
        },
        options);
    auto lines = trace_lines(result.trace);
    auto enter = pc98_test::condensed(pc98_test::after_mark(lines, 1));
    auto leave = pc98_test::condensed(pc98_test::after_mark(lines, 3));
    ASSERT_GE(enter.size(), 2u);
    EXPECT_EQ(enter[0], "int 18 0B00");
    EXPECT_EQ(enter[1], "int 18 0B00");  // text_row_count
    // A switch shows as FF01h followed by a mode set as the very last request. Only the prefix 0A
    // is compared because AL carries the mode byte.
    bool switched = enter.size() >= 2 && enter[enter.size() - 2] == "int 18 FF01" &&
                    enter.back().rfind("int 18 0A", 0) == 0;
    EXPECT_EQ(switched, twenty) << testing::PrintToString(enter);
    for (const auto& request : enter) {
      EXPECT_TRUE(request == "int 18 0B00" || request == "int 18 FF03" ||
                  request == "int 18 FF01" || request.rfind("int 18 0A", 0) == 0)
          << request;
    }
    // Leave makes the same two requests whether or not enter switched, and the starting row count
    // must come back either way.
    EXPECT_EQ(leave, (std::vector<std::string>{"int 18 0B00", "int 18 FF02"}));
    EXPECT_EQ(rows_inside, 25);
    EXPECT_EQ(result.screen->rows, twenty ? 20 : 25);
    if (twenty) {
      // The mode byte given back with bits 0, 4 and 5 cleared.
      auto set = pc98_test::only(pc98_test::after_mark(lines, 1), "int 18 AX=0A");
      ASSERT_EQ(set.size(), 1u);
      EXPECT_EQ(pc98_test::reg_before(set[0], "AX") & 0x31, 0);
      // CEh is the complement of 31h: all other mode bits must pass through unchanged. The saved
      // mode is read after the program has ended, so leave must not wipe it.
      EXPECT_EQ(pc98_test::reg_before(set[0], "AX") & 0xFF,
                text_screen_state.saved_crt_mode & 0xCE);
      EXPECT_EQ(pc98_test::reg_before(set[0], "BX"), 0xC0A3);
    }
  }
}

TEST(TextRowCount, CountsTheRowsShownWithEitherExtensionOrNone) {
  for (auto extension : {machine::CrtExtension::none, machine::CrtExtension::sig_c0a3,
                         machine::CrtExtension::sig_5454}) {
    for (bool twenty : {false, true}) {
      RunOptions options;
      options.config.crt_extension = extension;
      options.config.start_in_20_rows = twenty;
      int16_t before = 0, inside = 0;
      run_program(
          [&](int, char**) {
            // Counted before enter as well, so the row count may not depend on anything that
            // text_screen_enter sets up.
            before = text_row_count();
            text_screen_enter();
            inside = text_row_count();
            text_screen_leave();
            return 0;
          },
          options);
      EXPECT_EQ(before, twenty ? 20 : 25) << static_cast<int>(extension);
      EXPECT_EQ(inside, 25) << static_cast<int>(extension);
    }
  }
}

}  // namespace
