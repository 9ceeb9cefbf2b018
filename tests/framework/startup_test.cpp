// Start-up and shut-down: the order of the machine requests in every combination of the two
// switches, the machine state the program runs in and the state it leaves, and the options.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "framework/definitions.h"
#include "framework/settings.h"
#include "framework/startup.h"
#include "machine/cpu.h"
#include "machine/machine.h"
#include "tests/framework/framework_fixture.h"

namespace {

using framework_test::mark;
using framework_test::options_on;
using framework_test::requests;
using framework_test::TempDir;
using Lines = std::vector<std::string>;

void append(Lines& lines, const Lines& more) {
  lines.insert(lines.end(), more.begin(), more.end());
}

// Must spell a write exactly as requests() does, with upper-case hex and at least two digits,
// because the lists are compared as text.
std::string out(int port, int value) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "out %02X %02X", port, value);
  return buf;
}

Lines palette_entry(int n, int r, int g, int b) {
  // The order is part of the expectation: entry number, then red, green and blue, with green on
  // the lower port AA. Entry 6 as 15, 8, 8 gives A8 06, AC 0F, AA 08, AE 08.
  return {out(0xA8, n), out(0xAC, r), out(0xAA, g), out(0xAE, b)};
}

// The power-on analog table: entry n red with bit 2, green with bit 1, blue with bit 0.
Lines default_palette() {
  Lines lines;
  for (int n = 0; n < 16; ++n) {
    // Entry 5 has bits 2 and 0 set and so becomes 15, 0, 15. Sixteen entries of four writes make
    // 64 lines.
    append(lines, palette_entry(n, n & 4 ? 15 : 0, n & 2 ? 15 : 0, n & 1 ? 15 : 0));
  }
  return lines;
}

// Page 1 cleared through the GRCG in TDW mode.
Lines graphics_clear() {
  // 80 turns the GRCG on, the four zeros are the tile bytes of the four planes, and 00 turns it
  // off again. The memory writes of the clearing itself have no line, since requests() keeps only
  // port writes and interrupts.
  return {"out 7C 80", "out 7E 00", "out 7E 00", "out 7E 00", "out 7E 00", "out 7C 00"};
}

// Expected at both ends of a run that is not a guest: at the start before the program's own
// colours are set, and at the stop before the power-on palette is written. It selects page 0 for
// display (A4) and for access (A6).
Lines graphics_reset() {
  Lines lines = {"int 18 AH=0C", "int 18 AH=41", "int 18 AH=40", "int 18 AH=42 CH=C0",
                 "out A4 00",    "out A6 00",    "out 6A 01",    "out 6A 01"};
  append(lines, palette_entry(0, 0, 0, 0));
  append(lines, palette_entry(8, 0, 0, 0));
  return lines;
}

// No definition files, ZTDEF not set: each name tried twice in A:\.
Lines expected_start(bool graphics, bool guest) {
  // The requests are listed in the order they must come. `guest` changes only the graphics part,
  // so a text-only start is the same with and without it. The trace writes a backslash as the four
  // characters \x5C and the escape byte as \x1B, hence the doubled backslashes in these strings.
  Lines lines = {
      "int 21 AH=51",  // program path
      "int 21 AH=51",  // ZTDEF
      "int 21 AH=48 BX=0781",
      "int 21 AX=3D00 \"A:\\x5CZT.def\"",
      "int 21 AX=3D00 \"A:\\x5CZT.def\"",
      "int 21 AH=48 BX=0781",
      "int 21 AX=3D00 \"A:\\x5CDREL.def\"",
      "int 21 AX=3D00 \"A:\\x5CDREL.def\"",
      // break keys
      "int 21 AX=3301 DL=00",
      "int 21 AX=3523",
      "int 21 AX=3506",
      "int 21 AX=2523",
      "int 21 AX=2506",
      // 25-row screen on a plain BIOS already in 25 rows: the probes and the mode sense only
      "int 18 AH=0B BX=C0A3",
      "int 18 AX=1800 BX=5454",
      "int 18 AH=0B",
      // function-key line hidden
      "int 21 AH=09 \"\\x1B[>1h\"",
  };
  // Each key's setting is read (CL=0C) just before it is replaced (CL=0D), so the requests
  // alternate key by key: eight lines for 19 to 1C.
  for (int key = 0x19; key <= 0x1C; ++key) {
    char save[40], set[40];
    std::snprintf(save, sizeof save, "int DC CL=0C AX=%04X", key);
    std::snprintf(set, sizeof set, "int DC CL=0D AX=%04X", key);
    append(lines, {save, set});
  }
  lines.push_back("int 18 AH=12");  // cursor off
  if (graphics) {
    append(lines, {"int 18 AH=42 CH=C0", "int 18 AH=1B AL=00", "out 6A 41", "out 6A 01",
                   "int 18 AH=40", "out A6 01", "out A4 01"});
    // Both kinds of start have just selected page 1. A guest clears that page and stays on it,
    // while graphics_reset goes back to page 0, so this line decides which page the program runs
    // on.
    append(lines, guest ? graphics_clear() : graphics_reset());
    // Comes after the reset, which blackens entries 0 and 8 and would undo an earlier grey.
    // Entries 9 to 15 are not written at the start.
    append(lines, palette_entry(0, 6, 6, 6));
    append(lines, palette_entry(1, 2, 2, 2));
    append(lines, palette_entry(2, 10, 10, 10));
    append(lines, palette_entry(3, 4, 4, 4));
    append(lines, palette_entry(4, 9, 9, 9));
    append(lines, palette_entry(5, 0, 15, 15));
    append(lines, palette_entry(6, 15, 8, 8));
    append(lines, palette_entry(7, 0, 15, 0));
    append(lines, palette_entry(8, 0, 0, 0));
  }
  return lines;
}

// The stop takes one of three graphics paths: a guest clears its page and hides the graphics, a
// full run resets them and restores the palettes, and a text run does neither. The row probes, the
// cursor position and the two vectors follow in every case; the rest of the console is handed back
// only when not a guest. A text-only guest therefore stops in six requests.
Lines expected_stop(bool graphics, bool guest) {
  Lines lines = {"int 21 AX=0C06 DL=FF"};
  if (graphics && guest) {
    append(lines, graphics_clear());
    lines.push_back("int 18 AH=41");
  } else if (graphics) {
    append(lines, graphics_reset());
    append(lines, {"out A6 00", "out A4 00"});
    // The whole table is written twice in a row, and both passes belong to the expected order: 128
    // lines.
    append(lines, default_palette());
    append(lines, default_palette());
    // 6A 00 leaves the 16-colour analog mode, after which the same four ports hold the 8-colour
    // palette. The analog table must therefore come before it and these four values after it.
    append(lines, {"out 6A 00", "out A8 37", "out AA 15", "out AC 26", "out AE 04"});
    lines.push_back("int 18 AH=41");
  }
  // row mode: the probes again, nothing to give back in 25 rows
  append(lines, {"int 18 AH=0B BX=C0A3", "int 18 AX=1800 BX=5454"});
  lines.push_back("int 18 AH=13 DX=0000");
  // The vectors taken at the start, 23 and 06, are set again, for a guest too: left alone they
  // would still point into the program that ends.
  append(lines, {"int 21 AX=2523", "int 21 AX=2506"});
  // A guest leaves the cursor off and the function keys and their line as the start set them;
  // GuestLeavesCursorAndFunctionKeysAsSetAndPageOneShown checks the outcome.
  if (!guest) {
    lines.push_back("int 18 AH=11");
    for (int key = 0x19; key <= 0x1C; ++key) {
      char set[40];
      std::snprintf(set, sizeof set, "int DC CL=0D AX=%04X", key);
      lines.push_back(set);
    }
    lines.push_back("int 21 AH=09 \"\\x1B[>1l\"");
  }
  return lines;
}

// The requests between the marks of a run, one list per part.
std::map<int, Lines> parts_of(const std::string& trace) {
  std::map<int, Lines> parts;
  // Part 0 collects what comes before the first mark, such as requests made before the program
  // body runs.
  int part = 0;
  for (const std::string& line : requests(trace)) {
    if (line.rfind("out FFFE ", 0) == 0) {
      // "out FFFE " is nine characters long, so what remains is the mark in hex: "out FFFE 02"
      // opens part 2. The mark itself goes into no part.
      part = std::stoi(line.substr(9), nullptr, 16);
      continue;
    }
    parts[part].push_back(line);
  }
  return parts;
}

// `graphics` and `guest` state what `args` should amount to; the expected lists are built from
// them and not from the arguments.
struct Combination {
  const char* name;
  std::vector<std::string> args;
  bool graphics;
  bool guest;
};

class StartupSequence : public testing::TestWithParam<Combination> {};

// Marks 1, 2 and 3 open the start, the release and the stop, so a request that moves from one step
// to another fails even if the total order stays the same.
TEST_P(StartupSequence, RequestsComeInTheStatedOrder) {
  const Combination& c = GetParam();
  TempDir drive_a;
  auto options = options_on(drive_a);
  options.args = c.args;
  options.trace = true;
  auto result = test_support::run_program(
      [](int argc, char** argv) {
        mark(1);
        framework_start(static_cast<int16_t>(argc), argv);
        mark(2);
        release_definitions();
        mark(3);
        framework_stop();
        // Closes part 3, so that requests made after the program returns do not count as part of
        // the stop.
        mark(4);
        return 0;
      },
      options);
  auto parts = parts_of(result.trace);
  // A part without requests is missing from the map, and operator[] then gives an empty list.
  EXPECT_EQ(parts[1], expected_start(c.graphics, c.guest));
  // Both blocks go back, shared first; at stop nothing is left to give back.
  EXPECT_EQ(parts[2], (Lines{"int 21 AH=49", "int 21 AH=49"}));
  EXPECT_EQ(parts[3], expected_stop(c.graphics, c.guest));
}

// The four cases cover both values of both switches. The text guest also mixes a hyphen with a
// slash and uses a lower-case letter.
INSTANTIATE_TEST_SUITE_P(AllSwitches, StartupSequence,
                         testing::Values(Combination{"Graphics", {}, true, false},
                                         Combination{"Text", {"/G"}, false, false},
                                         Combination{"GraphicsGuest", {"/@"}, true, true},
                                         Combination{"TextGuest", {"-g", "/@"}, false, true}),
                         [](const testing::TestParamInfo<Combination>& info) {
                           // gtest takes only letters, digits and underscores in these names, and
                           // each must be unique.
                           return std::string(info.param.name);
                         });

TEST(Startup, TwentyRowConsoleIsSwitchedAndGivenBack) {
  TempDir drive_a;
  auto options = options_on(drive_a);
  options.config.start_in_20_rows = true;
  options.args = {"/G"};
  options.trace = true;
  int rows_inside = 0;
  auto result = test_support::run_program(
      [&](int argc, char** argv) {
        framework_start(static_cast<int16_t>(argc), argv);
        machine::DisplaySnapshot inside;
        machine::current_machine()->snapshot(inside);
        // Taken before framework_stop, which puts the 20 rows back.
        rows_inside = inside.rows;
        release_definitions();
        framework_stop();
        return 0;
      },
      options);
  EXPECT_EQ(rows_inside, 25);
  EXPECT_EQ(result.screen->rows, 20);
  auto lines = requests(result.trace);
  // ESC [>3l selects 25 rows and ESC [>3h selects 20. One of each means a single switch at the
  // start and a single return at the stop.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "int 21 AH=09 \"\\x1B[>3l\""), 1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "int 21 AH=09 \"\\x1B[>3h\""), 1);
}

// The machine as the program sees it between start and stop, and as it is left afterwards.
struct MachineState {
  machine::DisplaySnapshot inside;
  machine::DisplaySnapshot after;
};

// Runs one full start and stop with `args` and returns the screen at both moments: `inside` is
// taken by the program itself, `after` is the runner's final screen.
MachineState run_and_look(std::vector<std::string> args, const TempDir& drive_a) {
  auto options = options_on(drive_a);
  options.args = std::move(args);
  MachineState state;
  auto result = test_support::run_program(
      [&](int argc, char** argv) {
        framework_start(static_cast<int16_t>(argc), argv);
        release_definitions();
        // Has to stand between start and stop, as framework_stop turns the graphics off and
        // restores the console.
        machine::current_machine()->snapshot(state.inside);
        framework_stop();
        return 0;
      },
      options);
  state.after = *result.screen;
  return state;
}

TEST(Startup, WithoutFilesTheProgramRunsOnPageZeroInGreyAndHandsTheConsoleBack) {
  TempDir drive_a;
  auto s = run_and_look({}, drive_a);
  EXPECT_TRUE(s.inside.graphics_display);
  EXPECT_TRUE(s.inside.analog_mode);
  EXPECT_EQ(s.inside.display_page, 0);
  // The same values as entries 0 and 5 in expected_start, here read from the machine's palette
  // instead of the port writes.
  EXPECT_EQ(s.inside.analog_palette[0], (std::array<uint8_t, 3>{6, 6, 6}));
  EXPECT_EQ(s.inside.analog_palette[5], (std::array<uint8_t, 3>{0, 15, 15}));
  EXPECT_FALSE(s.inside.cursor_shown);
  EXPECT_FALSE(s.inside.function_key_line);
  for (int i = 0; i < 80 * 25; ++i) {
    ASSERT_EQ(s.inside.text_code[i], 0x0020) << i;
    // Colour 7 in the top three bits and bit 0 for a visible character: 7 * 32 + 1 = 0xE1. ASSERT
    // stops at the first wrong cell, where EXPECT could report 2000 of them.
    ASSERT_EQ(s.inside.text_attr[i], 0xE1) << i;
  }
  // Handed back: graphics off in 8-colour mode with the power-on palettes, console restored.
  EXPECT_FALSE(s.after.graphics_display);
  EXPECT_FALSE(s.after.analog_mode);
  for (int n = 0; n < 16; ++n) {
    const std::array<uint8_t, 3> rgb = {static_cast<uint8_t>(n & 4 ? 15 : 0),
                                        static_cast<uint8_t>(n & 2 ? 15 : 0),
                                        static_cast<uint8_t>(n & 1 ? 15 : 0)};
    EXPECT_EQ(s.after.analog_palette[n], rgb) << n;
  }
  EXPECT_TRUE(s.after.cursor_shown);
  EXPECT_EQ(s.after.cursor_offset, 0);
  EXPECT_TRUE(s.after.function_key_line);
}

TEST(Startup, GuestLeavesCursorAndFunctionKeysAsSetAndPageOneShown) {
  TempDir drive_a;
  auto s = run_and_look({"/@"}, drive_a);
  // The guest start selects page 1 and nothing in its start or stop selects page 0 again, so the
  // page is still 1 after the stop.
  EXPECT_EQ(s.inside.display_page, 1);
  EXPECT_TRUE(s.inside.graphics_display);
  EXPECT_FALSE(s.after.graphics_display);
  EXPECT_FALSE(s.after.cursor_shown);
  EXPECT_FALSE(s.after.function_key_line);
  EXPECT_EQ(s.after.display_page, 1);
}

TEST(Startup, GuestLeavesPageZeroAsItFoundIt) {
  TempDir drive_a;
  auto options = options_on(drive_a);
  options.args = {"/@"};
  std::vector<uint8_t> page0_before, page0_after;
  test_support::run_program(
      [&](int argc, char** argv) {
        // Something of the caller's on page 0 before the program starts.
        machine::Machine& m = *machine::current_machine();
        // Fills every seventh byte of the 32000 in the plane at A800. As 80 is not a multiple of
        // 7, the bytes fall in different columns from one 80-byte line to the next, and both
        // clearing and filling the page would change the copy.
        for (uint32_t i = 0; i < 32000; i += 7) {
          machine::pokeb(0xA800, static_cast<uint16_t>(i), 0x5A);
        }
        machine::DisplaySnapshot before;
        m.snapshot(before);
        // Copied before framework_start, so that a change made by the start counts as well as one
        // made by the stop. Only this one plane is compared.
        page0_before.assign(before.plane[0][0].begin(), before.plane[0][0].end());
        framework_start(static_cast<int16_t>(argc), argv);
        release_definitions();
        framework_stop();
        machine::DisplaySnapshot after;
        m.snapshot(after);
        page0_after.assign(after.plane[0][0].begin(), after.plane[0][0].end());
        return 0;
      },
      options);
  EXPECT_EQ(page0_after, page0_before);
}

// With /G the analog mode stays off too, so the start has not touched the graphics mode, while the
// cursor is hidden and restored as in a graphics run.
TEST(Startup, NoGraphicsLeavesThePlaneAndPaletteAlone) {
  TempDir drive_a;
  auto s = run_and_look({"/G"}, drive_a);
  EXPECT_FALSE(s.inside.graphics_display);
  EXPECT_FALSE(s.inside.analog_mode);
  EXPECT_FALSE(s.inside.cursor_shown);
  EXPECT_TRUE(s.after.cursor_shown);
  EXPECT_TRUE(s.after.function_key_line);
}

// The three numbers in a case are the expected guest_mode, program_file_first and graphics_mode,
// in that order.
struct OptionCase {
  std::vector<const char*> args;
  int16_t guest, first, graphics;
};

TEST(FrameworkOptions, SecondCharacterOfSlashOrHyphenArgumentsCounts) {
  // Characters after the second do not matter ("/@x", "-dX"), unknown letters are passed over, and
  // arguments without a slash or hyphen change nothing, even "@" and "G". A lone "/" has only the
  // terminator as its second character. Switches add up: "/g", "/q", "-@", "-dX" give guest 1,
  // first 1, graphics 0.
  const OptionCase cases[] = {
      {{}, 0, 0, 1},
      {{"/@"}, 1, 0, 1},
      {{"/@x"}, 1, 0, 1},
      {{"/D"}, 0, 1, 1},
      {{"/d"}, 0, 1, 1},
      {{"-D"}, 0, 1, 1},
      {{"/G"}, 0, 0, 0},
      {{"-g"}, 0, 0, 0},
      {{"/Q3", "/F", "bank.txt", "@", "G"}, 0, 0, 1},
      {{"/g", "/q", "-@", "-dX"}, 1, 1, 0},
      {{"/"}, 0, 0, 1},
  };
  for (const OptionCase& c : cases) {
    // The casts drop const from string literals, so the parser must not write through argv.
    std::vector<char*> argv = {const_cast<char*>("A:\\DREL.EXE")};
    for (const char* a : c.args) argv.push_back(const_cast<char*>(a));
    argv.push_back(nullptr);
    // The settings are global: without this, a switch set by one case would still be set in the
    // next.
    set_framework_defaults();
    // The closing null pointer is in the vector but not in the count, as for main.
    parse_framework_options(static_cast<int16_t>(argv.size() - 1), argv.data());
    SCOPED_TRACE(c.args.empty() ? "(none)" : c.args[0]);
    EXPECT_EQ(framework_settings.guest_mode, c.guest);
    EXPECT_EQ(framework_settings.program_file_first, c.first);
    EXPECT_EQ(framework_settings.graphics_mode, c.graphics);
  }
}

TEST(FrameworkOptions, ProgramNameIsNotAnOption) {
  // With a count of 1 the name is the only argument; if it were parsed, graphics_mode would become
  // 0.
  char name[] = "/G";
  char* argv[] = {name, nullptr};
  set_framework_defaults();
  parse_framework_options(1, argv);
  EXPECT_EQ(framework_settings.graphics_mode, 1);
}

TEST(FrameworkDefaults, StartValues) {
  // Values other than the defaults come first, so that the checks on these settings pass only if
  // set_framework_defaults really writes them.
  framework_settings.graphics_mode = 0;
  framework_settings.guest_mode = 1;
  framework_settings.key_click = 1;
  framework_settings.text_colour = 3;
  framework_settings.LINE_COLOR = 12;
  std::snprintf(framework_settings.program_dir, sizeof framework_settings.program_dir, "X:\\");
  std::snprintf(framework_settings.shared_definition_name,
                sizeof framework_settings.shared_definition_name, "MY.DEF");
  shared_definitions = {0x1234, 2};
  set_framework_defaults();
  EXPECT_EQ(framework_settings.graphics_mode, 1);
  EXPECT_EQ(framework_settings.guest_mode, 0);
  EXPECT_EQ(framework_settings.key_click, 0);
  EXPECT_EQ(framework_settings.program_file_first, 0);
  EXPECT_EQ(framework_settings.text_colour, 7);
  EXPECT_EQ(framework_settings.text_attribute, 0);
  EXPECT_EQ(framework_settings.title_colour, 5);
  EXPECT_EQ(framework_settings.title_text_colour, 5);
  EXPECT_EQ(framework_settings.LINE_COLOR, 0);
  EXPECT_STREQ(framework_settings.program_dir, "");
  EXPECT_STREQ(framework_settings.shared_definition_name, "ZT.def");
  EXPECT_EQ(shared_definitions.block, 0);
  EXPECT_EQ(shared_definitions.origin, 0);
}

}  // namespace
