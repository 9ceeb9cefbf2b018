// How a run ends, as the host learns it: the program's exit, the host's stop, or a wait for a key
// that nobody can answer. The machine itself writes nothing to the host's streams.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "machine/cpu.h"
#include "machine/machine.h"

namespace {

class StopAtOnce : public machine::HostHooks {
 public:
  void idle(machine::Machine& m) override { m.stop(7); }
};

void exit_with(uint8_t status) {
  machine::Regs r;
  r.ax = static_cast<uint16_t>(0x4C00 | status);
  machine::int86(0x21, r);
}

void wait_for_key() {
  machine::Regs r;
  r.ax = 0x0000;  // int 18h AH=00h: wait for a key
  machine::int86(0x18, r);
}

TEST(Run, EndsAsTheHostLearnsIt) {
  struct Case {
    const char* name;
    bool with_host;
    std::function<void()> body;
    int status;
    machine::RunEnd end;
  };
  const Case cases[] = {
      {"entry_returns", false, [] {}, 0, machine::RunEnd::program},
      {"int21_4c", false, [] { exit_with(5); }, 5, machine::RunEnd::program},
      {"host_stops", true, wait_for_key, 7, machine::RunEnd::host},
      {"no_keyboard", false, wait_for_key, machine::kNoExitStatus, machine::RunEnd::no_keyboard},
  };
  for (const Case& c : cases) {
    machine::Machine m;
    StopAtOnce host;
    if (c.with_host) m.set_host(&host);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int status = m.run(c.body);
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, c.status) << c.name;
    EXPECT_EQ(m.run_end(), c.end) << c.name;
    EXPECT_EQ(out, "") << c.name;
    EXPECT_EQ(err, "") << c.name;
    EXPECT_FALSE(m.running()) << c.name;
  }
}

TEST(Run, TheNextRunEndsOnItsOwnTerms) {
  machine::Machine m;
  m.run(wait_for_key);
  ASSERT_EQ(m.run_end(), machine::RunEnd::no_keyboard);
  EXPECT_EQ(m.run([] { exit_with(0); }), 0);
  EXPECT_EQ(m.run_end(), machine::RunEnd::program);
}

}  // namespace
