// Graphics planes, pages and the GRCG, as the program reaches them through ports and memory.
#include <gtest/gtest.h>

#include "tests/machine/machine_fixture.h"

namespace {

using machine::inp;
using machine::outp;
using machine::peekb;
using machine::pokeb;
using machine_test::TestMachine;

constexpr uint16_t kPlaneSeg[4] = {0xA800, 0xB000, 0xB800, 0xE000};

// Sets the four plane bytes at an offset of the drawing page with the GRCG off.
void put_planes(uint16_t off, uint8_t b, uint8_t r, uint8_t g, uint8_t i) {
  // With the GRCG on, each of these pokes could change several planes, so the mode must be off
  // before the call.
  const uint8_t v[4] = {b, r, g, i};
  for (int n = 0; n < 4; ++n) pokeb(kPlaneSeg[n], off, v[n]);
}

// The tiles go in by position alone: each write to 7Eh moves on to the next plane. The mode has to
// be written to 7Ch first, because that write sets the position back to B.
void set_tiles(uint8_t b, uint8_t r, uint8_t g, uint8_t i) {
  outp(0x7E, b);
  outp(0x7E, r);
  outp(0x7E, g);
  outp(0x7E, i);
}

// Reads the snapshot and not the memory windows, so neither the GRCG mode nor the page chosen at
// A6h affects the answer.
std::array<uint8_t, 4> planes_at(const machine::DisplaySnapshot& s, int page, uint16_t off) {
  return {s.plane[page][0][off], s.plane[page][1][off], s.plane[page][2][off],
          s.plane[page][3][off]};
}

TEST(GraphicsPlanes, EachWindowIsItsOwnPlaneAndReadsBack) {
  TestMachine t;
  uint8_t back[4] = {};
  t.run([&] {
    // Each plane gets its own value, 11h to 44h, so two windows reaching the same plane would show
    // up in the read-back.
    for (int n = 0; n < 4; ++n) pokeb(kPlaneSeg[n], 0x0100, static_cast<uint8_t>(0x11 * (n + 1)));
    for (int n = 0; n < 4; ++n) back[n] = peekb(kPlaneSeg[n], 0x0100);
    pokeb(0xA800, 0x7FFF, 0x5A);  // last byte of the window, beyond the 32000 shown
  });
  auto s = t.snap();
  EXPECT_EQ(planes_at(*s, 0, 0x0100), (std::array<uint8_t, 4>{0x11, 0x22, 0x33, 0x44}));
  for (int n = 0; n < 4; ++n) EXPECT_EQ(back[n], 0x11 * (n + 1));
  EXPECT_EQ(s->plane[0][0][0x7FFF], 0x5A);
  EXPECT_EQ(planes_at(*s, 1, 0x0100), (std::array<uint8_t, 4>{0, 0, 0, 0}));
}

TEST(GraphicsPlanes, A6hChoosesThePageTheCpuReachesAndA4hThePageShown) {
  TestMachine t;
  uint8_t page0_seen_from_1 = 0xEE, page1 = 0;
  t.run([&] {
    pokeb(0xB000, 10, 0xAA);  // page 0
    outp(0xA6, 0x01);
    pokeb(0xB000, 10, 0x55);  // page 1
    page1 = peekb(0xB000, 10);
    // Back on page 0, the same offset must still hold AAh although 55h was written there through
    // page 1.
    outp(0xA6, 0x00);
    page0_seen_from_1 = peekb(0xB000, 10);
    outp(0xA4, 0x01);
  });
  auto s = t.snap();
  EXPECT_EQ(s->plane[0][1][10], 0xAA);
  EXPECT_EQ(s->plane[1][1][10], 0x55);
  EXPECT_EQ(page1, 0x55);
  EXPECT_EQ(page0_seen_from_1, 0xAA);
  EXPECT_EQ(s->display_page, 1);
}

// The arrays tiles, before and after all run in the order B, R, G, I.
struct GrcgWriteCase {
  const char* name;
  uint8_t mode;
  std::array<uint8_t, 4> tiles;
  uint16_t seg;  // the window written through
  uint8_t data;
  std::array<uint8_t, 4> before;
  std::array<uint8_t, 4> after;
};

TEST(Grcg, WritesReachEveryEnabledPlane) {
  const GrcgWriteCase cases[] = {
      {"TDW all planes",
       0x80,
       {0xFF, 0x00, 0xFF, 0x00},
       0xA800,
       0x12,
       {0x0F, 0x0F, 0x0F, 0x0F},
       {0xFF, 0x00, 0xFF, 0x00}},
      {"TDW through plane I's window",
       0x80,
       {0x00, 0xFF, 0x00, 0xFF},
       0xE000,
       0x00,
       {0x0F, 0x0F, 0x0F, 0x0F},
       {0x00, 0xFF, 0x00, 0xFF}},
      {"TDW, R and I left alone",
       0x8A,
       {0xFF, 0xFF, 0xFF, 0xFF},
       0xB800,
       0x00,
       {0x01, 0x02, 0x03, 0x04},
       {0xFF, 0x02, 0xFF, 0x04}},
      {"RMW all planes",
       0xC0,
       {0xFF, 0xFF, 0x00, 0x00},
       0xA800,
       0xF0,
       {0x0F, 0x0F, 0x0F, 0xFF},
       {0xFF, 0xFF, 0x0F, 0x0F}},
      {"RMW, B left alone",
       0xC1,
       {0xFF, 0xAA, 0xFF, 0x00},
       0xB000,
       0x3C,
       {0x00, 0x00, 0x00, 0xFF},
       {0x00, 0x28, 0x3C, 0xC3}},
      {"RMW with data 0 changes nothing",
       0xC0,
       {0xFF, 0xFF, 0xFF, 0xFF},
       0xA800,
       0x00,
       {0x12, 0x34, 0x56, 0x78},
       {0x12, 0x34, 0x56, 0x78}},
      {"GRCG off: one plane",
       0x00,
       {0xFF, 0xFF, 0xFF, 0xFF},
       0xB800,
       0x99,
       {0x01, 0x02, 0x03, 0x04},
       {0x01, 0x02, 0x99, 0x04}},
  };
  for (const GrcgWriteCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestMachine t;
    t.run([&] {
      // The starting bytes go in before the mode is set, while a poke still reaches a single
      // plane.
      put_planes(0x1F40, c.before[0], c.before[1], c.before[2], c.before[3]);
      outp(0x7C, c.mode);
      set_tiles(c.tiles[0], c.tiles[1], c.tiles[2], c.tiles[3]);
      pokeb(c.seg, 0x1F40, c.data);
      outp(0x7C, 0x00);
    });
    auto s = t.snap();
    EXPECT_EQ(planes_at(*s, 0, 0x1F40), c.after);
    // The next byte must stay zero: a byte write changes one offset only.
    EXPECT_EQ(planes_at(*s, 0, 0x1F41), (std::array<uint8_t, 4>{0, 0, 0, 0}));
  }
}

TEST(Grcg, WritesGoToTheDrawingPage) {
  TestMachine t;
  t.run([&] {
    outp(0xA6, 1);
    outp(0x7C, 0x80);
    set_tiles(0xFF, 0xFF, 0xFF, 0xFF);
    // The data byte 0 still fills the planes with FFh, since TDW writes the tiles.
    pokeb(0xA800, 5, 0);
    outp(0x7C, 0x00);
  });
  auto s = t.snap();
  EXPECT_EQ(planes_at(*s, 1, 5), (std::array<uint8_t, 4>{0xFF, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(planes_at(*s, 0, 5), (std::array<uint8_t, 4>{0, 0, 0, 0}));
}

// A TDW read gives a 1 bit where every enabled plane equals its tile, whichever window is read.
// With no plane enabled nothing can differ, so the answer is FFh. In RMW mode the window again
// decides which plane is read.
TEST(Grcg, ReadsCompareTilesInTdwModeAndReadThePlaneInRmwMode) {
  struct Case {
    const char* name;
    uint8_t mode;
    uint16_t seg;
    uint8_t want;
  };
  // Planes B F0h, R CCh, G AAh, I 4Fh; tiles B FFh, R FFh, G 00h, I 00h.
  // Bits where B=1, R=1, G=0, I=0: F0 & CC & ~AA & ~4F = 00h; without I: 40h.
  const Case cases[] = {
      {"TCR all planes", 0x80, 0xA800, 0x00},
      {"TCR through another window", 0x80, 0xE000, 0x00},
      {"TCR, I left alone", 0x88, 0xA800, 0x40},
      {"TCR, B and I left alone", 0x89, 0xA800, 0x44},  // CC & ~AA
      {"TCR, every plane left alone", 0x8F, 0xA800, 0xFF},
      {"RMW: plain read of R", 0xC0, 0xB000, 0xCC},
      {"RMW: plain read of I", 0xC0, 0xE000, 0x4F},
      {"off: plain read of G", 0x00, 0xB800, 0xAA},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestMachine t;
    uint8_t got = 0;
    t.run([&] {
      put_planes(0x0200, 0xF0, 0xCC, 0xAA, 0x4F);
      outp(0x7C, c.mode);
      set_tiles(0xFF, 0xFF, 0x00, 0x00);
      got = peekb(c.seg, 0x0200);
      outp(0x7C, 0x00);
    });
    EXPECT_EQ(got, c.want);
  }
}

// If the second mode write did not reset the position, A1h would land in I, the next three in B, R
// and G, and B1h in I, giving A2h, A3h, A4h, B1h.
TEST(Grcg, AModeWriteStartsTheTilesAgainAtPlaneB) {
  TestMachine t;
  t.run([&] {
    outp(0x7C, 0x80);
    outp(0x7E, 0x11);  // B
    outp(0x7E, 0x22);  // R
    outp(0x7E, 0x33);  // G
    outp(0x7C, 0x80);  // counter back to B
    set_tiles(0xA1, 0xA2, 0xA3, 0xA4);
    outp(0x7E, 0xB1);  // a fifth write wraps to B
    pokeb(0xA800, 0, 0);
    outp(0x7C, 0x00);
  });
  auto s = t.snap();
  EXPECT_EQ(planes_at(*s, 0, 0), (std::array<uint8_t, 4>{0xB1, 0xA2, 0xA3, 0xA4}));
}

TEST(Grcg, AbsentGrcgIgnoresItsPorts) {
  machine::MachineConfig config;
  config.grcg_present = false;
  TestMachine t(config);
  t.run([&] {
    outp(0x7C, 0x80);
    set_tiles(0xFF, 0xFF, 0xFF, 0xFF);
    // The poke behaves as with no GRCG at all: 81h lands in B alone, where a working TDW would put
    // FFh in all four planes.
    pokeb(0xA800, 0, 0x81);
  });
  auto s = t.snap();
  EXPECT_EQ(planes_at(*s, 0, 0), (std::array<uint8_t, 4>{0x81, 0, 0, 0}));
}

TEST(GraphicsPlanes, OnlyChangesOfTheShownPageTellTheMonitor) {
  TestMachine t;
  t.run([&] {
    pokeb(0xA800, 0, 0x12);
    uint64_t v = t.m.display_version();
    pokeb(0xA800, 0, 0x12);  // same value
    outp(0xA4, 0);           // same page
    outp(0xA6, 1);
    // The hidden page really changes here, from 0 to 34h, so it is being hidden that keeps the
    // version still.
    pokeb(0xA800, 0, 0x34);  // the hidden page
    EXPECT_EQ(t.m.display_version(), v);
    outp(0xA4, 1);
    EXPECT_NE(t.m.display_version(), v);
    // A new baseline is needed, because the page switch has just changed the version.
    v = t.m.display_version();
    outp(0x7C, 0xC0);
    set_tiles(0xFF, 0, 0, 0);
    // Page 1 is now both drawn and shown, and RMW turns its B byte from 0 into 80h, so a write
    // through the GRCG must count as a change too.
    pokeb(0xA800, 1, 0x80);
    outp(0x7C, 0x00);
    EXPECT_NE(t.m.display_version(), v);
  });
}

}  // namespace
