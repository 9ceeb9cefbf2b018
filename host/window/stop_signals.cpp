#include "host/window/stop_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace host {

namespace {

volatile std::sig_atomic_t noted = 0;
// The write end of the watch's pipe, or -1.
volatile std::sig_atomic_t wake_fd = -1;

void note(int signal) {
  if (noted != 0) {
    // A second signal while the program has not waited for a key since (a program that never
    // waits): end at once, as without a handler.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    return;
  }
  noted = signal;
  if (wake_fd >= 0) {
    const int saved = errno;
    const char byte = 's';
    [[maybe_unused]] ssize_t n = write(wake_fd, &byte, 1);
    errno = saved;
  }
}

void set_handler(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;
  sigaction(signal, &action, nullptr);
}

}  // namespace

void catch_stop_signals() {
  noted = 0;
  set_handler(SIGINT, note);
  set_handler(SIGTERM, note);
}

void release_stop_signals() {
  set_handler(SIGINT, SIG_DFL);
  set_handler(SIGTERM, SIG_DFL);
}

int stop_signal() {
  return noted;
}

StopSignalWatch::StopSignalWatch(std::function<void()> wake) {
  if (pipe2(pipe_, O_CLOEXEC) != 0) return;
  thread_ = std::thread([fd = pipe_[0], wake = std::move(wake)] {
    char byte = 0;
    for (;;) {
      const ssize_t n = read(fd, &byte, 1);
      if (n < 0 && errno == EINTR) continue;
      if (n != 1 || byte != 's') return;  // the watch ends
      wake();
    }
  });
  wake_fd = pipe_[1];
}

StopSignalWatch::~StopSignalWatch() {
  if (pipe_[1] < 0) return;
  wake_fd = -1;
  const char end = 'q';
  while (write(pipe_[1], &end, 1) < 0 && errno == EINTR) {
  }
  if (thread_.joinable()) thread_.join();
  close(pipe_[0]);
  close(pipe_[1]);
}

}  // namespace host
