/*
 * Feeds keys, a fixed clock and key definitions to a simulated machine and checks what the
 * keyboard and time routines return and request. Keys come either from the run options, typed when
 * the program needs one, or from push_key, which queues them at once. The cursor key test talks to
 * the key-definition service directly through two helpers, so it can compare the definitions
 * before, during and after the program's own set.
 */
#include "pc98/system/keyboard.h"
#include "machine/key_codes.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "crt/startup.h"
#include "machine/cpu.h"
#include "machine/machine.h"
#include "tests/pc98/trace_reading.h"
#include "tests/support/program_runner.h"

namespace {

using pc98_test::condensed;
using pc98_test::trace_lines;
using test_support::run_program;
using test_support::RunOptions;

TEST(Keyboard, ReadKeyWaitsForTheNextKey) {
  std::vector<KeyCode> got;
  auto result = run_program(
      [&](int, char**) {
        got.push_back(read_key());
        got.push_back(read_key());
        return 0;
      },
      pc98_test::traced({}, {kKey1, kKeyUp}));
  EXPECT_EQ(got, (std::vector<KeyCode>{kKey1, kKeyUp}));
  EXPECT_EQ(condensed(pc98_test::only(trace_lines(result.trace), "int 18")),
            (std::vector<std::string>{"int 18 0000", "int 18 0000"}));
}

// Two keys are queued before the first poll, so they come back in order. The third poll finds
// nothing and returns 0, although the Enter key arrives during that same call; the fourth poll
// collects it.
TEST(Keyboard, PollKeyTakesAWaitingKeyOrReturnsZero) {
  std::vector<KeyCode> got;
  int waiting_after_empty_poll = -1;
  run_program(
      [&](int, char**) {
        machine::Machine* m = machine::current_machine();
        m->push_key(kKeyShiftQ);
        m->push_key(kKeyQ);
        got.push_back(poll_key());
        got.push_back(poll_key());
        got.push_back(poll_key());  // empty: the typist puts the next key in only now
        waiting_after_empty_poll = m->keys_waiting();
        got.push_back(poll_key());
        return 0;
      },
      pc98_test::typing({kKeyEnter}));
  EXPECT_EQ(got, (std::vector<KeyCode>{kKeyShiftQ, kKeyQ, 0x0000, kKeyEnter}));
  EXPECT_EQ(waiting_after_empty_poll, 1);
}

TEST(Keyboard, TimeOfDayFromMsDos) {
  int16_t hour = -1, minute = -1, second = -1;
  RunOptions options;
  // The 99 hundredths would expose rounding: the second must stay 7.
  options.config.fixed_clock = machine::TimeOfDay{9, 5, 7, 99};
  options.trace = true;
  auto result = run_program(
      [&](int, char**) {
        pc98_test::mark(1);
        get_time_of_day(&hour, &minute, &second);
        return 0;
      },
      options);
  EXPECT_EQ(hour, 9);
  EXPECT_EQ(minute, 5);
  EXPECT_EQ(second, 7);
  EXPECT_EQ(condensed(pc98_test::after_mark(trace_lines(result.trace), 1)),
            std::vector<std::string>{"int 21 2C00"});
}

// The key-definition service of int DCh, called as the program would.
void define_key(uint16_t key, const uint8_t (&text)[6]) {
  // The service reads its text from DS:DX in the machine's memory, so the host array is first
  // copied to the transfer buffer.
  crt::FarBuffer b = crt::transfer_buffer();
  machine::far_write(b.seg, b.off, text, 6);
  machine::Regs r;
  r.ax = key;
  r.set_cl(0x0D);
  r.ds = b.seg;
  r.dx = b.off;
  machine::int86(0xDC, r);
}

std::array<uint8_t, 6> key_definition(uint16_t key) {
  crt::FarBuffer b = crt::transfer_buffer();
  // Three words of EEEEh cover the six bytes, so stale text left in the buffer by an earlier call
  // cannot pass for an answer.
  machine::far_fill_words(b.seg, b.off, 0xEEEE, 3);
  machine::Regs r;
  r.ax = key;
  r.set_cl(0x0C);
  r.ds = b.seg;
  r.dx = b.off;
  machine::int86(0xDC, r);
  std::array<uint8_t, 6> out{};
  machine::far_read(b.seg, b.off, out.data(), 6);
  return out;
}

TEST(CursorKeys, SetThenRestoreGivesBackWhateverWasDefined) {
  // The definitions differ in length from empty to four bytes and include escape codes, so a
  // restore that wrote fixed defaults would be caught.
  const uint8_t odd[4][6] = {{0x1B, 'A', 0, 0, 0, 0},
                             {'x', 'y', 'z', 0, 0, 0},
                             {0, 0, 0, 0, 0, 0},
                             {0x7F, 0x1B, '[', 'B', 0, 0}};
  std::array<uint8_t, 6> before[4], during[4], after[4];
  auto result = run_program(
      [&](int, char**) {
        for (uint16_t i = 0; i < 4; ++i) define_key(0x19 + i, odd[i]);
        for (uint16_t i = 0; i < 4; ++i) before[i] = key_definition(0x19 + i);
        // Marks 2 and 4 keep the test's own service calls out of the sections that are checked.
        pc98_test::mark(1);
        set_cursor_keys();
        pc98_test::mark(2);
        for (uint16_t i = 0; i < 4; ++i) during[i] = key_definition(0x19 + i);
        pc98_test::mark(3);
        restore_cursor_keys();
        pc98_test::mark(4);
        for (uint16_t i = 0; i < 4; ++i) after[i] = key_definition(0x19 + i);
        return 0;
      },
      pc98_test::traced());
  const uint8_t program_keys[4] = {0x0B, 0x08, 0x0C, 0x0A};
  for (int i = 0; i < 4; ++i) {
    // Compares up to and including the terminating zero, so the unused tail does not matter: three
    // bytes for the first definition, one for the empty one.
    EXPECT_EQ(std::memcmp(before[i].data(), odd[i],
                          std::strlen(reinterpret_cast<const char*>(odd[i])) + 1),
              0)
        << i;
    EXPECT_EQ(std::memcmp(cursor_key_save[i], before[i].data(), 6), 0) << "slot " << i;
    EXPECT_EQ(during[i][0], program_keys[i]) << i;
    EXPECT_EQ(during[i][1], 0) << i;
    EXPECT_EQ(after[i], before[i]) << i;
  }
  auto lines = trace_lines(result.trace);
  auto set = pc98_test::after_mark(lines, 1);
  // Four keys, each read and then set. The read must come first, or the program's own definition
  // would be saved in place of the user's. Requests 0 and 1 concern key 19h, 2 and 3 key 1Ah.
  ASSERT_EQ(set.size(), 8u);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(pc98_test::reg_before(set[i], "AX"), 0x19 + i / 2) << set[i];
    EXPECT_EQ(pc98_test::reg_before(set[i], "CX") & 0xFF, i % 2 ? 0x0D : 0x0C) << set[i];
  }
  auto restore = pc98_test::after_mark(lines, 3);
  // Restoring writes the saved slots back without reading, so there is one request per key.
  ASSERT_EQ(restore.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(pc98_test::reg_before(restore[i], "AX"), 0x19 + i);
    EXPECT_EQ(pc98_test::reg_before(restore[i], "CX") & 0xFF, 0x0D);
  }
}

}  // namespace
