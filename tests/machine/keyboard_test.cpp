// The keyboard BIOS: the 16-key buffer and int 18h AH=00h, 01h, 05h.
#include <gtest/gtest.h>

#include "tests/machine/machine_fixture.h"

namespace {

using machine_test::int18;
using machine_test::TestMachine;

TEST(KeyboardBuffer, KeysComeOutInTypedOrderAndAFullBufferDropsTheSeventeenth) {
  TestMachine t;
  for (uint16_t k = 0; k < 16; ++k) EXPECT_TRUE(t.m.push_key(0x0131 + k)) << k;
  EXPECT_FALSE(t.m.push_key(0x3420));  // lost
  EXPECT_EQ(t.m.keys_waiting(), 16);
  std::vector<uint16_t> got;
  t.host.stop_when_out = false;
  t.run([&] {
    for (;;) {
      machine::Regs r = int18(0x0500);
      if (r.bh() == 0) break;
      got.push_back(r.ax);
    }
  });
  ASSERT_EQ(got.size(), 16u);
  for (uint16_t k = 0; k < 16; ++k) EXPECT_EQ(got[k], 0x0131 + k);
  // The buffer takes keys again once it has room, and wraps around its end.
  for (int round = 0; round < 3; ++round) {
    for (uint16_t k = 0; k < 10; ++k) EXPECT_TRUE(t.m.push_key(0x1000 + k));
    uint16_t key;
    for (uint16_t k = 0; k < 10; ++k) {
      ASSERT_TRUE(t.core().hardware().pop_key(key));
      EXPECT_EQ(key, 0x1000 + k);
    }
  }
}

// STOP (scan code 60h) and COPY (61h) are taken by the keyboard BIOS itself and put nothing in
// the buffer, with or without a shift key.
TEST(KeyboardBuffer, StopAndCopyPutNothingInTheBuffer) {
  TestMachine t;
  for (uint16_t key : {0x6000, 0x6100, 0x6003, 0x0131, 0x6000}) t.m.push_key(key);
  EXPECT_EQ(t.m.keys_waiting(), 1);
  uint16_t key = 0;
  ASSERT_TRUE(t.core().hardware().pop_key(key));
  EXPECT_EQ(key, 0x0131);
}

struct KeyCase {
  const char* name;
  uint16_t ax;  // request
  std::vector<uint16_t> waiting;
  uint16_t want_ax;
  uint8_t want_bh;  // FFh: BH is not part of the answer
  int want_left;    // keys left in the buffer afterwards
  int want_idles;
};

TEST(KeyboardBios, AnswersOfWaitPeekAndRead) {
  const KeyCase cases[] = {
      {"peek with a key", 0x0100, {0x1C0D, 0x3420}, 0x1C0D, 1, 2, 0},
      {"peek on empty", 0x0100, {}, 0x0100, 0, 0, 1},
      {"read with a key", 0x0500, {0x1C0D, 0x3420}, 0x1C0D, 1, 1, 0},
      {"read on empty", 0x0500, {}, 0x0500, 0, 0, 1},
      {"wait with a key", 0x0000, {0x3A00}, 0x3A00, 0xFF, 0, 0},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestMachine t;
    t.host.stop_when_out = false;
    for (uint16_t k : c.waiting) t.m.push_key(k);
    machine::Regs r;
    t.run([&] { r = int18(c.ax, 0xAA55); });
    EXPECT_EQ(r.ax, c.want_ax);
    if (c.want_bh != 0xFF) {
      EXPECT_EQ(r.bh(), c.want_bh);
    }
    EXPECT_EQ(t.m.keys_waiting(), c.want_left);
    EXPECT_EQ(t.host.idles, c.want_idles);
  }
}

TEST(KeyboardBios, WaitIdlesUntilTheHostTypesAKey) {
  TestMachine t;
  t.host.keys = {0x001B};
  machine::Regs r;
  int status = t.run([&] { r = int18(0x0000); });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(r.ax, 0x001B);
  EXPECT_EQ(t.host.idles, 1);
  EXPECT_EQ(t.m.keys_waiting(), 0);
}

TEST(KeyboardBios, WaitWithNobodyTypingEndsTheRunThroughTheHost) {
  TestMachine t;
  bool returned = false;
  int status = t.run([&] {
    int18(0x0000);
    returned = true;
  });
  EXPECT_EQ(status, 3);
  EXPECT_FALSE(returned);
}

TEST(KeyboardBios, PollingAnEmptyBufferAsksTheHostEachTime) {
  TestMachine t;
  t.host.keys = {0x0131};
  t.host.stop_when_out = false;
  std::vector<uint16_t> seen;
  t.run([&] {
    for (int i = 0; i < 4; ++i) {
      machine::Regs r = int18(0x0500);
      seen.push_back(r.bh() ? r.ax : 0);
    }
  });
  // Empty: the host types 0131h while asked; the next poll takes it; then empty again.
  EXPECT_EQ(seen, (std::vector<uint16_t>{0, 0x0131, 0, 0}));
  EXPECT_EQ(t.host.idles, 3);
}

TEST(KeyboardBios, InitialiseEmptiesTheBuffer) {
  TestMachine t;
  t.m.push_key(0x0131);
  t.m.push_key(0x0232);
  t.run([&] { int18(0x0300); });
  EXPECT_EQ(t.m.keys_waiting(), 0);
}

}  // namespace
