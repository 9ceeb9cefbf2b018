#include "host/terminal/terminal_session.h"

#include "base/safe_file.h"

#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/exit_status.h"
#include "host/frontend/messages.h"

namespace host {

namespace {

// What takes the terminal and what hands it back (the terminal's own strings), kept where the
// signal handlers can write them; the end of a synchronized update comes first when one was begun
// and not ended (a crash in the middle of a write).
constexpr char kEndUpdate[] = "\x1b[?2026l";
constexpr size_t kStringsSize = 256;
char g_enter[kStringsSize];
char g_leave[kStringsSize];
size_t g_enter_size = 0, g_leave_size = 0;

// Copies what fits of `text`, bounded by the buffer.
size_t keep(char* buffer, const std::string& text) {
  const size_t n = text.size() < kStringsSize ? text.size() : kStringsSize;
  std::memcpy(buffer, text.data(), n);
  return n;
}

struct termios g_saved;
struct termios g_raw;
volatile sig_atomic_t g_active = 0;
volatile sig_atomic_t g_idle = 0;
volatile sig_atomic_t g_end_signal = 0;
volatile sig_atomic_t g_repaint = 0;
volatile sig_atomic_t g_update_open = 0;
const char* volatile g_leave_first = nullptr;

// Every signal that can be caught and whose default action ends the process, but the crashes
// (the real-time signals too, below).
constexpr int kEndSignals[] = {SIGINT,    SIGTERM, SIGHUP,  SIGQUIT, SIGUSR1,
                               SIGUSR2,   SIGALRM, SIGPIPE, SIGXCPU, SIGXFSZ,
                               SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGSTKFLT};
constexpr int kCrashSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGSYS, SIGTRAP};
// What each signal did before the session, by signal number.
struct sigaction g_previous[NSIG];

// The signals that end a run: the list and SIGRTMIN to SIGRTMAX.
template <typename Each>
void for_each_end_signal(Each each) {
  for (int sig : kEndSignals) each(sig);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX && sig < NSIG; ++sig) each(sig);
}

void write_all(const char* data, size_t n) {
  while (n > 0) {
    const ssize_t w = write(STDOUT_FILENO, data, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return;
    data += w;
    n -= static_cast<size_t>(w);
  }
}

// Async-signal-safe: strlen(), write() and tcsetattr() only.
void hand_back() {
  if (g_update_open) write_all(kEndUpdate, sizeof kEndUpdate - 1);
  g_update_open = 0;
  if (const char* first = g_leave_first) write_all(first, std::strlen(first));
  write_all(g_leave, g_leave_size);
  tcsetattr(STDIN_FILENO, TCSADRAIN, &g_saved);
}

void take() {
  tcsetattr(STDIN_FILENO, TCSADRAIN, &g_raw);
  write_all(g_enter, g_enter_size);
}

void on_end_signal(int sig, siginfo_t* info, void*) {
  // A write past the file size limit signals the writer itself: left to fail, so that the safe
  // writer reports it and removes its temporary file. SIGXFSZ from anyone else ends the run.
  if (sig == SIGXFSZ && info != nullptr && info->si_code == SI_USER && info->si_pid == getpid()) {
    return;
  }
  if (g_idle || !g_active) {
    g_end_signal = sig;
    return;
  }
  hand_back();
  safe_file::remove_temporaries();
  _exit(exit_status_for_signal(sig));
}

void on_crash(int sig) {
  if (g_active) hand_back();
  safe_file::remove_temporaries();
  g_active = 0;
  // On to what would have happened without us (the default action, or a sanitizer's report).
  sigaction(sig, &g_previous[sig], nullptr);
  raise(sig);
}

void on_winch(int) {
  g_repaint = 1;
}

void on_stop(int) {
  const int saved_errno = errno;
  if (g_active) hand_back();
  kill(getpid(), SIGSTOP);
  // Running again: take the terminal back and paint everything.
  if (g_active) {
    take();
    g_repaint = 1;
  }
  errno = saved_errno;
}

void install(int sig, void (*handler)(int), int flags) {
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = flags;
  sigaction(sig, &sa, &g_previous[sig]);
}

void install_with_info(int sig, void (*handler)(int, siginfo_t*, void*)) {
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_sigaction = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_SIGINFO;
  sigaction(sig, &sa, &g_previous[sig]);
}

}  // namespace

bool TerminalSession::begin(const std::string& enter, const std::string& leave,
                            std::string& error) {
  if (g_active) return true;
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    error = tr("the terminal front end needs a terminal on standard input and output");
    return false;
  }
  if (tcgetattr(STDIN_FILENO, &g_saved) != 0) {
    error = format_message(tr("cannot read the terminal's settings: %s"), std::strerror(errno));
    return false;
  }
  g_raw = g_saved;
  g_raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR |
                                          ICRNL | IXON | IXOFF);
  g_raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  g_raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  g_raw.c_cflag |= CS8;
  g_raw.c_cc[VMIN] = 0;
  g_raw.c_cc[VTIME] = 0;
  g_enter_size = keep(g_enter, enter);
  g_leave_size = keep(g_leave, leave);
  g_end_signal = 0;
  g_repaint = 0;
  g_idle = 0;
  g_update_open = 0;

  for_each_end_signal([](int sig) { install_with_info(sig, on_end_signal); });
  for (int sig : kCrashSignals) install(sig, on_crash, SA_RESETHAND);
  install(SIGWINCH, on_winch, SA_RESTART);
  install(SIGTSTP, on_stop, SA_RESTART);
  g_active = 1;
  take();
  return true;
}

void TerminalSession::end() {
  if (!g_active) return;
  g_active = 0;
  hand_back();
  g_leave_first = nullptr;
  for_each_end_signal([](int sig) { sigaction(sig, &g_previous[sig], nullptr); });
  for (int sig : kCrashSignals) sigaction(sig, &g_previous[sig], nullptr);
  sigaction(SIGWINCH, &g_previous[SIGWINCH], nullptr);
  sigaction(SIGTSTP, &g_previous[SIGTSTP], nullptr);
}

void TerminalSession::set_idle(bool idle) {
  g_idle = idle ? 1 : 0;
}

int TerminalSession::end_signal() {
  return g_end_signal;
}

bool TerminalSession::take_repaint() {
  if (!g_repaint) return false;
  g_repaint = 0;
  return true;
}

void TerminalSession::set_update_open(bool open) {
  g_update_open = open ? 1 : 0;
}

void TerminalSession::set_leave_first(const char* bytes) {
  g_leave_first = bytes;
}

void TerminalSession::size(int& columns, int& rows) {
  struct winsize ws;
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0) {
    columns = rows = 0;
    return;
  }
  columns = ws.ws_col;
  rows = ws.ws_row;
}

}  // namespace host
