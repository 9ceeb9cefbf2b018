// SIGINT and SIGTERM during a window run: noted for the front end, or the end at once when a
// second one comes before the program has waited for a key.
#include "host/window/stop_signals.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

namespace {

TEST(StopSignals, TheFirstIsNotedASecondEndsTheProcessAtOnce) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (int signal : {SIGINT, SIGTERM}) {
    EXPECT_EXIT(
        {
          host::catch_stop_signals();
          std::raise(signal);
          std::exit(host::stop_signal());
        },
        testing::ExitedWithCode(signal), "");
    EXPECT_EXIT(
        {
          host::catch_stop_signals();
          std::raise(signal);
          std::raise(signal);
          std::exit(0);
        },
        testing::KilledBySignal(signal), "");
  }
}

}  // namespace
