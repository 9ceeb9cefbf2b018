/*
 * Runs the buzzer routines on an emulated machine and checks both the writes to port 37h, read
 * from the trace, and the time that passes on the machine's own clock, so that the host's speed
 * has no influence.
 */
#include "pc98/system/beeper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/machine.h"
#include "tests/pc98/trace_reading.h"
#include "tests/support/program_runner.h"

namespace {

using test_support::run_raw;
using test_support::RunOptions;

// 17 clocks of 125 ns each.
constexpr uint64_t kIterationNs = 2125;  // one LOOP on an 8 MHz CPU

// The wait is 40960 * 2125 ns, about 87 ms. The buzzer is already on at the mark, yet beep_normal
// writes its own 06h before the 07h.
TEST(Beeper, NormalBeepSoundsThenSilencesAfter40960Iterations) {
  uint64_t before = 0, after_on = 0, after = 0;
  auto result = run_raw(
      [&] {
        before = machine::current_machine()->emulated_ns();
        buzzer_on();
        after_on = machine::current_machine()->emulated_ns();
        pc98_test::mark(1);
        beep_normal();
        after = machine::current_machine()->emulated_ns();
      },
      pc98_test::traced());
  auto lines = pc98_test::trace_lines(result.trace);
  EXPECT_EQ(pc98_test::condensed(pc98_test::after_mark(lines, 1)),
            (std::vector<std::string>{"out 37 06", "out 37 07"}));
  EXPECT_EQ(after_on, before) << "switching on does not wait";
  EXPECT_EQ(after - after_on, 40960 * kIterationNs);
}

// The two ends of the count: 1 waits 2125 ns and 65535 waits 139261875 ns.
TEST(Beeper, OffAfterWaitsTheGivenIterations) {
  for (uint16_t n : {uint16_t{1}, uint16_t{65535}}) {
    uint64_t waited = 0;
    auto result = run_raw(
        [&] {
          uint64_t start = machine::current_machine()->emulated_ns();
          buzzer_off_after(n);
          waited = machine::current_machine()->emulated_ns() - start;
        },
        pc98_test::traced());
    EXPECT_EQ(waited, n * kIterationNs);
    EXPECT_EQ(pc98_test::condensed(pc98_test::trace_lines(result.trace)),
              std::vector<std::string>{"out 37 07"});
  }
}

}  // namespace
