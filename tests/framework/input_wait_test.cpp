// The input wait: keys come back unchanged, each answered by one click when the click is on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/definitions.h"
#include "framework/input_wait.h"
#include "framework/settings.h"
#include "framework/startup.h"
#include "machine/key_codes.h"
#include "machine/machine.h"
#include "tests/framework/framework_fixture.h"

namespace {

using framework_test::mark;
using framework_test::options_on;
using framework_test::requests;
using framework_test::TempDir;

struct Waited {
  std::vector<uint16_t> keys;
  std::vector<std::string> beeper;  // writes to port 37h between the first and the last key
  int status = 0;
};

// Starts the framework with `definitions` as ZT.def, so the click is switched by the file and not
// by the test, then calls wait_key `waits` times. The result lists the beeper writes with a "key"
// entry at each return.
Waited wait_for(const std::string& definitions, const std::vector<uint16_t>& keys, int waits) {
  TempDir drive_a;
  drive_a.write("ZT.def", definitions);
  auto options = options_on(drive_a);
  options.args = {"/G"};
  options.keys = keys;
  options.trace = true;
  Waited w;
  auto result = test_support::run_program(
      [&](int argc, char** argv) {
        framework_start(static_cast<int16_t>(argc), argv);
        release_definitions();
        // Opens the part that is looked at; beeper writes during the start come before it and are
        // dropped.
        mark(1);
        for (int i = 0; i < waits; ++i) {
          w.keys.push_back(wait_key());
          // Written after wait_key returns, so beeps made inside the call stand before their "key"
          // entry. Four waits give the marks 02 to 05; none may repeat 01.
          mark(static_cast<uint8_t>(2 + i));
        }
        return 0;
      },
      options);
  w.status = result.status;
  bool inside = false;
  for (const std::string& line : requests(result.trace)) {
    if (line == "out FFFE 01") inside = true;
    // Mark 01 also passes here and adds a "key" of its own: four keys give five entries until the
    // first is erased below.
    if (line.rfind("out FFFE", 0) == 0) {
      if (inside) w.beeper.push_back("key");
      continue;
    }
    if (inside && line.rfind("out 37 ", 0) == 0) w.beeper.push_back(line);
  }
  // The list is empty if the run ended before mark 01, and erasing from it would be undefined.
  if (!w.beeper.empty()) w.beeper.erase(w.beeper.begin());  // the mark before the first key
  return w;
}

const std::vector<uint16_t> kKeys = {kKey1, kKeyUp, kKeyF1, kKeyEsc};

TEST(WaitKey, KeysComeBackUnchanged) {
  // The empty definition file leaves the click at its default, off.
  Waited w = wait_for("", kKeys, 4);
  EXPECT_EQ(w.keys, kKeys);
  EXPECT_EQ(w.status, 0);
}

TEST(WaitKey, ClickOffWritesNothingToTheBeeper) {
  Waited w = wait_for("B-\r\n", kKeys, 4);
  EXPECT_EQ(w.keys, kKeys);
  EXPECT_EQ(w.beeper, (std::vector<std::string>{"key", "key", "key", "key"}));
}

TEST(WaitKey, ClickOnBeepsOncePerKeyBeforeItIsReturned) {
  Waited w = wait_for("B+\r\n", kKeys, 4);
  EXPECT_EQ(w.keys, kKeys);
  std::vector<std::string> expected;
  for (size_t i = 0; i < kKeys.size(); ++i) {
    // Both writes belong to one click and come before the key is returned, so four keys make
    // twelve entries in this order.
    expected.insert(expected.end(), {"out 37 06", "out 37 07", "key"});
  }
  EXPECT_EQ(w.beeper, expected);
}

TEST(WaitKey, WaitsUntilAKeyComesAndNeverReturnsZero) {
  // Without a key the program stays in the wait until the machine ends the run.
  Waited w = wait_for("", {}, 1);
  EXPECT_TRUE(w.keys.empty());
  // The program's own return would give 0; 3 shows that the machine ended the run inside wait_key,
  // before a key could be stored.
  EXPECT_EQ(w.status, 3);
}

TEST(WaitKey, KeyAlreadyWaitingIsTakenWithoutWaiting) {
  TempDir drive_a;
  auto options = options_on(drive_a);  // no scripted keys: a wait would end the run
  std::vector<uint16_t> keys;
  auto result = test_support::run_program(
      [&](int, char**) {
        // framework_start is not called here, so the switch has to be set by hand.
        framework_settings.key_click = 0;
        machine::current_machine()->push_key(kKeyShiftQ);
        machine::current_machine()->push_key(kKeyQ);
        keys.push_back(wait_key());
        keys.push_back(wait_key());
        return 0;
      },
      options);
  EXPECT_EQ(result.status, 0);
  // The keys come back in the order they were pushed.
  EXPECT_EQ(keys, (std::vector<uint16_t>{kKeyShiftQ, kKeyQ}));
}

TEST(KeyClickBeep, FollowsTheSwitch) {
  TempDir drive_a;
  auto options = options_on(drive_a);
  options.trace = true;
  auto result = test_support::run_program(
      [](int, char**) {
        framework_settings.key_click = 0;
        // A write made with the click off would show up before mark 01, where the expected list
        // has nothing.
        key_click_beep();
        mark(1);
        framework_settings.key_click = 1;
        key_click_beep();
        mark(2);
        // Put back so that this program does not leave the click on in the global settings.
        framework_settings.key_click = 0;
        return 0;
      },
      options);
  std::vector<std::string> lines;
  for (const std::string& line : requests(result.trace)) {
    if (line.rfind("out 37", 0) == 0 || line.rfind("out FFFE", 0) == 0) lines.push_back(line);
  }
  EXPECT_EQ(lines,
            (std::vector<std::string>{"out FFFE 01", "out 37 06", "out 37 07", "out FFFE 02"}));
}

}  // namespace
