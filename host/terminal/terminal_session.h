// The terminal taken over for a run and handed back on every way out: raw input (no echo, no
// signals from the keyboard: CTRL+C is a key), the alternate screen, autowrap off, the cursor
// hidden; restored at the end, on every signal that would end the process and can be caught
// (SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE, SIGXCPU, SIGXFSZ,
// SIGVTALRM, SIGPROF, SIGIO, SIGPWR, SIGSTKFLT, the real-time signals: the run ends with 128 + N;
// but the SIGXFSZ of drel's own write past the file size limit, which fails as a write instead),
// on SIGTSTP (and taken again on return), and with a minimal async-signal-safe restore before a
// crash (SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGSYS, SIGTRAP) goes on to its default action.
#pragma once

#include <string>

namespace host {

class TerminalSession {
 public:
  TerminalSession() = default;
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;
  ~TerminalSession() { end(); }

  // Takes the terminal on standard input and output, writing `enter` (and `leave` when it hands
  // it back); false with a reason when they are not a terminal.
  bool begin(const std::string& enter, const std::string& leave, std::string& error);
  // Hands the terminal back (again: nothing).
  void end();

  // While the program is idle, an ending signal only asks the run to end (end_signal()); at any
  // other time the handler hands the terminal back and ends the process with 128 + N.
  static void set_idle(bool idle);
  // The signal that asked the run to end, or 0.
  static int end_signal();
  // True once after the terminal changed its size, or came back after a stop.
  static bool take_repaint();

  // A synchronized update (DEC mode 2026) is being written: handed back before it ended, the
  // terminal gets its end first, so that every begin has exactly one end.
  static void set_update_open(bool open);

  // Bytes written first whenever the terminal is handed back (a static string, or null): what
  // undoes the picture modes. Async-signal-safe to use.
  static void set_leave_first(const char* bytes);

  // Terminal size in columns and rows (0 when unknown).
  static void size(int& columns, int& rows);
};

}  // namespace host
