#include "host/window/stop_signals.h"

#include <csignal>

namespace host {

namespace {

volatile std::sig_atomic_t noted = 0;

void note(int signal) {
  if (noted != 0) {
    // A second signal while the program has not waited for a key since (a program that never
    // waits): end at once, as without a handler.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    return;
  }
  noted = signal;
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

}  // namespace host
