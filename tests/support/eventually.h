// Waiting in a test for what another process does (a window on an X server, a terminal's
// screen): the condition polled every 50 ms until it holds, for up to 20 seconds (a loaded
// machine may be slow to start a window).
#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace test_support {

inline bool eventually(const std::function<bool()>& condition) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

}  // namespace test_support
