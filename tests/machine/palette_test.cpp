// The digital and analog palettes and mode flip-flop 2.
#include <gtest/gtest.h>

#include "tests/machine/machine_fixture.h"

namespace {

using machine::outp;
using machine_test::TestMachine;

// With no port written, the identity mapping is what the tests below rely on for the codes they
// leave alone.
TEST(DigitalPalette, PowerOnShowsEachColourCodeAsItself) {
  TestMachine t;
  auto s = t.snap();
  EXPECT_FALSE(s->analog_mode);
  for (int c = 0; c < 8; ++c) EXPECT_EQ(s->digital_palette[c], c) << c;
}

// Port A8h with 52h as an example: the high digit gives code 3 the colour 5, the low digit gives
// code 7 the colour 2, and the six other codes keep their own number.
TEST(DigitalPalette, EachRegisterHoldsTwoColours) {
  struct Case {
    uint16_t port;
    uint8_t value;
    int high_code, low_code;
  };
  const Case cases[] = {
      {0xA8, 0x52, 3, 7},
      {0xAA, 0x61, 1, 5},
      {0xAC, 0x43, 2, 6},
      {0xAE, 0x75, 0, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "port " << std::hex << c.port);
    // A new machine for each case, so that the codes outside this register are still at their
    // power-on values.
    TestMachine t;
    t.run([&] { outp(c.port, c.value); });
    auto s = t.snap();
    for (int code = 0; code < 8; ++code) {
      int want = code == c.high_code ? c.value >> 4 : code == c.low_code ? c.value & 0x07 : code;
      EXPECT_EQ(s->digital_palette[code], want) << "code " << code;
    }
  }
}

TEST(AnalogPalette, EntryThenGreenRedBlueFourBitsEach) {
  TestMachine t;
  t.run([&] {
    outp(0x6A, 0x41);  // accepted, changes no colour mode
    outp(0x6A, 0x01);
    // The entry number stays selected for the component writes that follow. The snapshot stores an
    // entry as red, green, blue, which is not the order of the port numbers.
    outp(0xA8, 5);
    outp(0xAC, 0x1A);  // red: low four bits
    outp(0xAA, 3);     // green
    outp(0xAE, 7);     // blue
    outp(0xA8, 0x18);  // entry 8 (low four bits)
    outp(0xAC, 1);
    outp(0xAA, 2);
    outp(0xAE, 3);
  });
  auto s = t.snap();
  EXPECT_TRUE(s->analog_mode);
  EXPECT_EQ(s->analog_palette[5], (std::array<uint8_t, 3>{0x0A, 3, 7}));
  EXPECT_EQ(s->analog_palette[8], (std::array<uint8_t, 3>{1, 2, 3}));
  // The digital registers were not touched in 16-colour mode.
  for (int c = 0; c < 8; ++c) EXPECT_EQ(s->digital_palette[c], c);
}

TEST(AnalogPalette, BackToEightColoursTheSamePortsAreDigitalAgain) {
  TestMachine t;
  std::array<uint8_t, 3> entry0{};
  t.run([&] {
    outp(0x6A, 0x01);
    outp(0xA8, 0);
    outp(0xAA, 9);
    // Taken while the analog mode is still on, so that the later comparison shows whether the
    // digital write reached this entry.
    entry0 = t.snap()->analog_palette[0];
    outp(0x6A, 0x00);
    // As a digital register, 26h gives code 1 the colour 2 and code 5 the colour 6. Taken as
    // analog green it would have replaced the 9 in entry 0.
    outp(0xAA, 0x26);
  });
  auto s = t.snap();
  EXPECT_FALSE(s->analog_mode);
  EXPECT_EQ(s->analog_palette[0], entry0);
  EXPECT_EQ(s->analog_palette[0][1], 9);
  EXPECT_EQ(s->digital_palette[1], 2);
  EXPECT_EQ(s->digital_palette[5], 6);
}

TEST(AnalogPalette, PowerOnEntriesAreDistinctColoursWithBlackFirst) {
  TestMachine t;
  auto s = t.snap();
  EXPECT_EQ(s->analog_palette[0], (std::array<uint8_t, 3>{0, 0, 0}));
  for (int a = 0; a < 16; ++a) {
    // b starts behind a, so each pair is compared once and no entry with itself.
    for (int b = a + 1; b < 16; ++b) EXPECT_NE(s->analog_palette[a], s->analog_palette[b]);
  }
  // Colour 2 (plane R) is red, colour 4 (plane G) green, as the planes are.
  EXPECT_GT(s->analog_palette[2][0], 0);
  EXPECT_EQ(s->analog_palette[2][1], 0);
  EXPECT_GT(s->analog_palette[4][1], 0);
  EXPECT_EQ(s->analog_palette[4][0], 0);
}

TEST(Palette, RewritingTheSameColourDoesNotTellTheMonitor) {
  TestMachine t;
  t.run([&] {
    outp(0xA8, 0x37);  // power-on value
    outp(0x6A, 0x00);  // already 8 colours
    uint64_t v = t.m.display_version();
    outp(0xA8, 0x37);
    EXPECT_EQ(t.m.display_version(), v);
    outp(0x6A, 0x01);
    EXPECT_NE(t.m.display_version(), v);
    outp(0xA8, 3);
    outp(0xAC, 15);
    // Entry 3 already has red 15 when the version is read, so the repeated writes change nothing;
    // the green write after them goes to the entry still selected.
    v = t.m.display_version();
    outp(0xA8, 3);
    outp(0xAC, 15);
    EXPECT_EQ(t.m.display_version(), v);
    outp(0xAA, 15);
    EXPECT_NE(t.m.display_version(), v);
  });
}

}  // namespace
