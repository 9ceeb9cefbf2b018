// The CRT functions of int 18h: row mode, text and graphics display, cursor, KCG access mode,
// and the two optional CRT BIOS extensions answering their probes.
#include <gtest/gtest.h>

#include "machine/work_area.h"
#include "tests/machine/machine_fixture.h"

namespace {

using machine::CrtExtension;
using machine_test::int18;
using machine_test::TestMachine;

// Sends int 18h display requests from inside an emulated machine and compares the registers they
// answer with the hardware state and the display snapshot. Machine state carries over from one run
// to the next, so expected values can depend on earlier requests. The extension tests replay a
// start-up sequence, note the row count while the session is open, and close it. They then check
// both the rows given back and the list of requests the hardware logged.
machine::MachineConfig config_with(CrtExtension ext, bool twenty_rows) {
  machine::MachineConfig c;
  c.crt_extension = ext;
  c.start_in_20_rows = twenty_rows;
  return c;
}

TEST(CrtBios, ModeSetAndSenseKeepTheRowModeAndTheModeByte) {
  TestMachine t;
  uint8_t sensed[4] = {};
  t.run([&] {
    sensed[0] = int18(0x0B00).al();
    int18(0x0A01);  // 20 rows
    sensed[1] = int18(0x0B00).al();
    EXPECT_EQ(t.core().hardware().rows(), 20);
    // Changes the rows without going through int 18h. The next sense must answer 00h and not the
    // 01h set before, so bit 0 has to follow the hardware's row count, not the last byte given to
    // AH=0Ah.
    t.core().hardware().set_rows(25);  // the console switched back (ESC[>3l)
    sensed[2] = int18(0x0B00).al();
    int18(0x0A05);  // 20 rows, simple graphics
    sensed[3] = int18(0x0B00).al();
  });
  EXPECT_EQ(sensed[0], 0x00);
  EXPECT_EQ(sensed[1], 0x01);
  EXPECT_EQ(sensed[2], 0x00);
  EXPECT_EQ(sensed[3], 0x05);
  auto s = t.snap();
  EXPECT_EQ(s->rows, 20);
  EXPECT_FALSE(s->vertical_line_mode);
}

TEST(CrtBios, StartingInTwentyRowsShowsInTheModeByte) {
  TestMachine t(config_with(CrtExtension::none, true));
  uint8_t al = 0;
  t.run([&] { al = int18(0x0B00).al(); });
  EXPECT_EQ(al & 1, 1);
  EXPECT_EQ(t.snap()->rows, 20);
  t.core().hardware().set_rows(25);
  EXPECT_EQ(t.core().hardware().crt_mode() & 1, 0);
}

TEST(CrtBios, DisplayAndCursorSwitches) {
  struct Case {
    uint16_t ax;
    uint16_t dx;
    bool text, graphics, cursor;
    uint16_t offset;
  };
  // The cases share one machine and run in order, so each row expects the state left by the rows
  // above it plus its own change; reordering them breaks the expected values. The last offset
  // counts bytes, two per cell: (24 * 80 + 79) * 2 = 3998.
  const Case cases[] = {
      {0x0D00, 0, false, false, true, 0},       // text display off
      {0x0C00, 0, true, false, true, 0},        // text display on
      {0x4000, 0, true, true, true, 0},         // graphics display on
      {0x4100, 0, true, false, true, 0},        // graphics display off
      {0x1200, 0, true, false, false, 0},       // cursor hidden
      {0x1100, 0, true, false, true, 0},        // cursor shown
      {0x1300, 3998, true, false, true, 3998},  // cursor at column 80, row 25
  };
  TestMachine t;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "AX=" << std::hex << c.ax);
    t.run([&] { int18(c.ax, 0, 0, c.dx); });
    auto s = t.snap();
    EXPECT_EQ(s->text_display, c.text);
    EXPECT_EQ(s->graphics_display, c.graphics);
    EXPECT_EQ(s->cursor_shown, c.cursor);
    EXPECT_EQ(s->cursor_offset, c.offset);
  }
}

TEST(CrtBios, UnknownFunctionsLeaveTheRegistersAlone) {
  // FF01h and FF03h are requests of the C0A3h extension, so on this default machine they must pass
  // unanswered like the rest. A fresh machine per code keeps one request from affecting the next.
  for (uint16_t ax : {0x0900, 0x1F00, 0x4300, 0x9912, 0xFF01, 0xFF03}) {
    SCOPED_TRACE(testing::Message() << "AX=" << std::hex << ax);
    TestMachine t;
    machine::Regs before;
    before.ax = ax;
    before.bx = 0x1234;
    before.cx = 0x5678;
    before.dx = 0x9ABC;
    machine::Regs after = before;
    t.run([&] { machine::int86(0x18, after); });
    EXPECT_EQ(after.ax, before.ax);
    EXPECT_EQ(after.bx, before.bx);
    EXPECT_EQ(after.cx, before.cx);
    EXPECT_EQ(after.dx, before.dx);
  }
}

TEST(CrtBios, KcgAccessModeIsPartOfTheModeByte) {
  TestMachine t;
  uint8_t dot = 0, code = 0;
  t.run([&] {
    int18(0x1B01);
    dot = int18(0x0B00).al();
    int18(0x1B00);
    code = int18(0x0B00).al();
  });
  EXPECT_EQ(dot & 0x08, 0x08);
  EXPECT_EQ(code & 0x08, 0x00);
}

// ---- the extensions' probes ----

struct ProbeAnswers {
  uint8_t c0a3_al;
  uint16_t s5454_ax;
};

ProbeAnswers probe(CrtExtension ext) {
  TestMachine t(config_with(ext, false));
  ProbeAnswers a{};
  t.run([&] {
    a.c0a3_al = int18(0x0B00, 0xC0A3).al();
    a.s5454_ax = int18(0x1800, 0x5454).ax;
  });
  return a;
}

TEST(CrtExtension, EachAnswersOnlyItsOwnProbe) {
  ProbeAnswers none = probe(CrtExtension::none);
  EXPECT_EQ(none.c0a3_al & 0x40, 0);
  EXPECT_EQ(none.s5454_ax, 0x1800);  // the beeper-off request

  ProbeAnswers c0a3 = probe(CrtExtension::sig_c0a3);
  EXPECT_EQ(c0a3.c0a3_al & 0x40, 0x40);
  EXPECT_NE(c0a3.s5454_ax, 0x5454);

  ProbeAnswers s5454 = probe(CrtExtension::sig_5454);
  EXPECT_EQ(s5454.c0a3_al & 0x40, 0);
  EXPECT_EQ(s5454.s5454_ax, 0x5454);
}

TEST(CrtExtension, C0a3GivesExactRowCounts) {
  TestMachine t(config_with(CrtExtension::sig_c0a3, false));
  uint16_t counts = 0, other = 0;
  uint8_t plain = 0, extended = 0;
  t.run([&] {
    plain = int18(0x0B00, 0xC0A3).al();
    // The reply packs both counts into AX: 14h = 20 rows in AH and 19h = 25 rows in AL. With
    // BX=0001h the request is not answered and AX comes back unchanged.
    counts = int18(0xFF03, 0x0000).ax;
    other = int18(0xFF03, 0x0001).ax;
    int18(0x0A10, 0xC0A3);  // other row counts offered
    extended = int18(0x0B00, 0xC0A3).al();
  });
  EXPECT_EQ(plain & 0x30, 0x00);
  EXPECT_EQ(counts, 0x1419);  // 20, 25
  EXPECT_EQ(other, 0xFF03);
  // With bit 4 the extension says the counts are exact (bit 5), so nobody adds one to them.
  EXPECT_EQ(extended & 0x30, 0x30);
}

// The program's start-up and shut-down sequences for each extension, replayed as it makes them.
uint8_t row_count_c0a3(machine::Machine& m) {
  machine::Regs r = int18(0x0B00, 0xC0A3);
  int r20 = 20, r25 = 25;
  // With bit 4 clear the standard counts 20 and 25 stand. With it set the counts are asked for,
  // and bit 5 clear means each is one short: 13h and 18h would become 20 and 25.
  if (r.al() & 0x10) {
    machine::Regs c = int18(0xFF03, 0x0000);
    r20 = c.ah();
    r25 = c.al();
    if (!(r.al() & 0x20)) ++r20, ++r25;
  }
  return machine::core_of(m).ram()[machine::work_area::kConsoleRowMode] ? r25 : r20;
}

// Senses the mode before anything changes, and leaves early if the console is already at 25 rows.
// That skips both FF01h and the mode set, which is why the 25-row case logs just two senses before
// FF02h.
void enter_c0a3(machine::Machine& m) {
  uint8_t saved = int18(0x0B00, 0xC0A3).al();
  if (row_count_c0a3(m) == 25) return;
  int18(0xFF01);
  // CEh clears bits 0, 4 and 5, asking for 25 rows without other row counts, and keeps the
  // remaining bits. In the 20-row case the sensed 41h becomes 40h, hence 0A40h in the expected
  // requests.
  int18(0x0A00 | (saved & 0xCE), 0xC0A3);
}

// Makes its three AH=18h requests before sensing the mode, and sets the mode only if bit 0 reports
// 20 rows. The expected requests leave out this sense, unlike the senses made with C0A3h.
void enter_5454() {
  int18(0x180A, 0x5454);
  int18(0x1802, 0x5454);
  int18(0x1804, 0x5454);
  uint8_t saved = int18(0x0B00, 0x5454).al();
  if (saved & 1) int18(0x0A00, 0x5454);
}

struct SessionCase {
  CrtExtension ext;
  bool twenty_rows;
  std::vector<uint16_t> requests;
};

TEST(CrtExtension, StartUpBringsTwentyFiveRowsAndShutDownGivesTheRowsBack) {
  const SessionCase cases[] = {
      {CrtExtension::sig_c0a3, true, {0x0B00, 0x0B00, 0xFF01, 0x0A40, 0xFF02}},
      {CrtExtension::sig_c0a3, false, {0x0B00, 0x0B00, 0xFF02}},
      {CrtExtension::sig_5454, true, {0x180A, 0x1802, 0x1804, 0x0A00, 0x180B}},
      {CrtExtension::sig_5454, false, {0x180A, 0x1802, 0x1804, 0x180B}},
  };
  for (const SessionCase& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.ext == CrtExtension::sig_c0a3 ? "C0A3h" : "5454h")
                                    << (c.twenty_rows ? ", 20 rows" : ", 25 rows"));
    TestMachine t(config_with(c.ext, c.twenty_rows));
    uint8_t* ram = t.core().ram();
    int rows_inside = 0;
    uint8_t console_inside = 0;
    t.run([&] {
      // MS-DOS's console row mode as the console keeps it.
      ram[machine::work_area::kConsoleRowMode] = c.twenty_rows ? 0 : 1;
      if (c.ext == CrtExtension::sig_c0a3) {
        enter_c0a3(t.m);
      } else {
        enter_5454();
      }
      rows_inside = t.core().hardware().rows();
      // Neither enter function writes this byte, so a nonzero value after a 20-row start shows
      // that the int 18h requests updated it.
      console_inside = ram[machine::work_area::kConsoleRowMode];
      if (c.ext == CrtExtension::sig_c0a3) {
        int18(0xFF02);
      } else {
        int18(0x180B, 0x5454);
      }
    });
    EXPECT_EQ(rows_inside, 25);
    EXPECT_NE(console_inside, 0);
    EXPECT_EQ(t.core().hardware().rows(), c.twenty_rows ? 20 : 25);
    EXPECT_EQ(ram[machine::work_area::kConsoleRowMode] != 0, !c.twenty_rows);
    EXPECT_EQ(t.core().hardware().crt_extension_requests(), c.requests);
  }
}

TEST(CrtExtension, OutsideASession5454LeavesAh18ToTheBeeper) {
  TestMachine t(config_with(CrtExtension::sig_5454, false));
  t.run([&] {
    int18(0x1700);
    int18(0x1802);  // neither the signature nor a session: beeper off
  });
  EXPECT_TRUE(t.core().hardware().crt_extension_requests().empty());
  EXPECT_EQ(t.host.buzzer_events, (std::vector<bool>{true, false}));
}

// ---- what the monitor is told ----

TEST(CrtBios, RepeatingAStateChangesNothingTheMonitorSees) {
  TestMachine t;
  t.run([&] {
    int18(0x1300, 0, 0, 160);
    int18(0x4000);
    int18(0x1200);
    int18(0x0A01);
    uint64_t v = t.m.display_version();
    int18(0x1300, 0, 0, 160);
    int18(0x4000);
    int18(0x1200);
    int18(0x0A01);
    int18(0x0B00);
    t.core().hardware().set_rows(20);
    t.core().hardware().set_cursor_offset(160);
    EXPECT_EQ(t.m.display_version(), v);
    // A real change must still move the version, or a counter that stands still would pass the
    // check above.
    int18(0x1300, 0, 0, 162);
    EXPECT_NE(t.m.display_version(), v);
  });
}

}  // namespace
