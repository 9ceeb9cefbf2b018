// SIGINT and SIGTERM end a window run with 128 + the signal: the handler only notes the signal,
// and the front end stops the machine the next time the program waits for a key (at once when
// it is waiting already: a StopSignalWatch wakes the wait for events). A second signal before
// that ends the process at once, as an unhandled signal does.
#pragma once

#include <functional>
#include <thread>

namespace host {

// Installs the handlers (without SA_RESTART) and forgets any signal noted before.
void catch_stop_signals();
// Puts the default handlers back.
void release_stop_signals();
// The signal noted since, or 0.
int stop_signal();

// While it lives, calls `wake` on a thread of its own each time a stop signal is noted (a signal
// handler may call nothing but a few system calls, so the handler only writes to a pipe).
class StopSignalWatch {
 public:
  explicit StopSignalWatch(std::function<void()> wake);
  ~StopSignalWatch();
  StopSignalWatch(const StopSignalWatch&) = delete;
  StopSignalWatch& operator=(const StopSignalWatch&) = delete;

 private:
  int pipe_[2] = {-1, -1};
  std::thread thread_;
};

}  // namespace host
