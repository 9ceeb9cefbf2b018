// Power-on state: the BIOS work area bytes that the program reads, and the display.
#include <gtest/gtest.h>

#include "tests/machine/machine_fixture.h"

namespace {

using machine::outp;
using machine::peekb;
using machine_test::TestMachine;

TEST(PowerOn, WorkAreaAnnouncesGrcgAndGlyphPath) {
  struct Case {
    bool grcg, window;
    uint8_t want_54c_bit1, want_54d_bit6;
  };
  const Case cases[] = {
      {true, true, 0x02, 0x40},
      {true, false, 0x02, 0x00},
      {false, true, 0x00, 0x40},
      {false, false, 0x00, 0x00},
  };
  // The four combinations show that each option moves its own bit and leaves the other one alone.
  for (const Case& c : cases) {
    machine::MachineConfig config;
    config.grcg_present = c.grcg;
    config.kcg_window = c.window;
    TestMachine t(config);
    uint8_t b54c = 0, b54d = 0, copies[5] = {};
    t.run([&] {
      b54c = peekb(0x0000, 0x054C);
      b54d = peekb(0x0000, 0x054D);
      for (int i = 0; i < 5; ++i) copies[i] = peekb(0x0000, static_cast<uint16_t>(0x0495 + i));
    });
    // Only one bit of each byte is compared; the rest of the two bytes is not tested here.
    EXPECT_EQ(b54c & 0x02, c.want_54c_bit1);
    EXPECT_EQ(b54d & 0x40, c.want_54d_bit6);
    for (uint8_t b : copies) EXPECT_EQ(b, 0);  // GRCG off, tiles 00h
  }
}

TEST(PowerOn, DisplayState) {
  TestMachine t;
  auto s = t.snap();
  EXPECT_TRUE(s->text_display);
  EXPECT_FALSE(s->graphics_display);
  EXPECT_FALSE(s->analog_mode);
  EXPECT_EQ(s->display_page, 0);
  EXPECT_EQ(s->rows, 25);
  EXPECT_TRUE(s->cursor_shown);
  EXPECT_TRUE(s->vertical_line_mode);
  EXPECT_EQ(t.core().hardware().keys_waiting(), 0);
  EXPECT_FALSE(t.core().hardware().buzzer_sounding());

  machine::MachineConfig twenty;
  twenty.start_in_20_rows = true;
  // The row count is part of the configuration, which a machine takes when it is constructed, so
  // this needs a second machine.
  TestMachine t20(twenty);
  EXPECT_EQ(t20.snap()->rows, 20);
}

TEST(Snapshot, EveryFieldFollowsTheHardware) {
  TestMachine t;
  t.run([&] {
    // Offset 2 is the second two-byte cell, hence index 1 in the snapshot. Its attribute lies at
    // the same offset in segment A200h.
    machine::pokew(0xA000, 2, 0x2204);
    machine::pokew(0xA200, 2, 0x00E5);
    // Port A6h chooses the page the CPU writes to, so it must come before the poke: the byte then
    // lands in page 1, plane 3. Port A4h chooses the page shown.
    outp(0xA6, 1);
    machine::pokeb(0xE000, 7, 0x3C);
    outp(0xA4, 1);
    // The analog mode must be on first, because the same four ports set the digital palette while
    // it is off.
    outp(0x6A, 1);
    outp(0xA8, 15);
    outp(0xAC, 1);
    outp(0xAA, 2);
    outp(0xAE, 3);
    machine_test::int18(0x4000);
    machine_test::int18(0x0D00);
    machine_test::int18(0x1200);
    machine_test::int18(0x1300, 0, 0, 0x00A2);
    // 05h has bits 0 and 2 set: 20 rows, and the vertical line mode off.
    machine_test::int18(0x0A05);
    t.core().hardware().set_function_key_line(false);
  });
  auto s = t.snap();
  EXPECT_EQ(s->text_code[1], 0x2204);
  EXPECT_EQ(s->text_attr[1], 0xE5);
  EXPECT_EQ(s->plane[1][3][7], 0x3C);
  EXPECT_EQ(s->display_page, 1);
  EXPECT_TRUE(s->analog_mode);
  EXPECT_EQ(s->analog_palette[15], (std::array<uint8_t, 3>{1, 2, 3}));
  EXPECT_EQ(s->digital_palette[7], 7);
  EXPECT_TRUE(s->graphics_display);
  EXPECT_FALSE(s->text_display);
  EXPECT_FALSE(s->cursor_shown);
  EXPECT_EQ(s->cursor_offset, 0x00A2);
  EXPECT_EQ(s->rows, 20);
  EXPECT_FALSE(s->function_key_line);
  EXPECT_FALSE(s->vertical_line_mode);
}

}  // namespace
