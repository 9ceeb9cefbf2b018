// The real drel binary in its terminal front end, inside a tmux server of the test's own: keys
// sent with send-keys, the screen read back with capture-pane. After drel ends, the pane's shell
// prints the exit status and `stty -a`, so a test sees how the terminal was handed back.
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "host/terminal/glyph_width.h"
#include "tests/support/drel_binary.h"

namespace {

std::string quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// The output of a shell command, and its status in `status`.
std::string shell(const std::string& command, int* status = nullptr) {
  std::string out;
  FILE* p = popen((command + " 2>&1").c_str(), "r");
  if (!p) return out;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  const int s = pclose(p);
  if (status) *status = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
  return out;
}

bool have_tmux() {
  int status = -1;
  shell("tmux -V", &status);
  return status == 0;
}

class Tmux {
 public:
  // Runs drel with `args` in a detached 80 x 25 session, after the shell commands `before`.
  explicit Tmux(const std::vector<std::string>& args, const std::string& before = "") {
    socket_ = "drel-test-" + std::to_string(getpid()) + "-" + std::to_string(++count_);
    std::string drel = "COLORTERM=truecolor " + quote(test_support::drel_path()) +
                       " --program-dir=" + quote(DREL_SOURCE_DATA_DIR);
    for (const std::string& a : args) drel += " " + quote(a);
    const std::string pane = before + drel + "; echo EXIT=$?; stty -a; sleep 600";
    tmux("-f /dev/null new-session -d -x 80 -y 25 -s t " + quote(pane));
    tmux("set -s escape-time 10");
  }
  ~Tmux() { tmux("kill-server"); }

  std::string tmux(const std::string& command) {
    return shell("tmux -L " + socket_ + " " + command);
  }
  void keys(const std::string& keys) { tmux("send-keys -t t " + keys); }
  std::string screen() { return tmux("capture-pane -p -t t"); }

  // Waits (up to 20 s, polling) until the pane shows `text`.
  bool wait_for(const std::string& text) {
    for (int i = 0; i < 400; ++i) {
      if (screen().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ADD_FAILURE() << "no \"" << text << "\" on the screen:\n" << screen();
    return false;
  }

  // The pid of drel: the child of the pane's shell.
  pid_t drel_pid() {
    const std::string shell_pid = tmux("display -p -t t '#{pane_pid}'");
    std::ifstream children("/proc/" + std::to_string(std::stoi(shell_pid)) + "/task/" +
                           std::to_string(std::stoi(shell_pid)) + "/children");
    pid_t pid = 0;
    children >> pid;
    return pid;
  }

 private:
  std::string socket_;
  static inline int count_ = 0;
};

// The column (display width) where `needle` begins on `line`, or -1.
int column_of(const std::string& line, const std::string& needle) {
  const size_t at = line.find(needle);
  if (at == std::string::npos) return -1;
  int columns = 0;
  for (size_t i = 0; i < at;) {
    const auto b = static_cast<unsigned char>(line[i]);
    const size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    char32_t c = n == 1 ? b : n == 2 ? b & 0x1F : n == 3 ? b & 0x0F : b & 0x07;
    for (size_t k = 1; k < n; ++k) c = c << 6 | (static_cast<unsigned char>(line[i + k]) & 0x3F);
    columns += host::glyph_columns(c);
    i += n;
  }
  return columns;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// The terminal was handed back: canonical input, echo and signals on again.
void expect_sane_tty(const std::string& screen) {
  ASSERT_NE(screen.find("icanon"), std::string::npos) << screen;
  for (const char* off : {"-icanon", "-echo ", "-isig", "-icrnl", "-opost"}) {
    EXPECT_EQ(screen.find(off), std::string::npos) << off << "\n" << screen;
  }
}

#define SKIP_WITHOUT_TMUX() \
  if (!have_tmux()) GTEST_SKIP() << "tmux is not installed"

TEST(TerminalTmux, AWholePaperAnsweredMarkedAndQuit) {
  SKIP_WITHOUT_TMUX();
  Tmux t({"/Q1"});
  ASSERT_TRUE(t.wait_for("解答欄"));
  // Every row of the grid keeps its columns, whatever width the terminal gives □ and ■.
  for (int q = 0; q < 24; ++q) t.keys(q % 2 ? "2 n" : "1 n");
  t.keys("a");
  ASSERT_TRUE(t.wait_for("合格です"));
  const std::vector<std::string> rows = lines_of(t.screen());
  ASSERT_GE(rows.size(), 25u);
  for (int q = 1; q <= 12; ++q) {
    char left[8], right[8];
    std::snprintf(left, sizeof left, "問%2d.", q);
    std::snprintf(right, sizeof right, "問%2d.", q + 12);
    const std::string& row = rows[static_cast<size_t>(q + 3)];
    EXPECT_EQ(column_of(row, left), 47) << row;
    EXPECT_EQ(column_of(row, right), 63) << row;
    EXPECT_NE(row.find("■"), std::string::npos) << row;
  }
  EXPECT_EQ(column_of(rows[18], "法規正解数:"), 59) << rows[18];
  // The sheet's own colours, whatever the terminal's theme: the grey background and the yellow
  // highlight in 24 bits.
  const std::string coloured = t.tmux("capture-pane -p -e -t t");
  EXPECT_NE(coloured.find("48;2;102;102;102"), std::string::npos);
  EXPECT_NE(coloured.find("38;2;255;255;0"), std::string::npos);
  // CTRL+C is a key like any other: the drill ignores it and goes on.
  t.keys("C-c");
  t.keys("q");
  ASSERT_TRUE(t.wait_for("EXIT=0"));
  ASSERT_TRUE(t.wait_for("icanon"));  // the shell's `stty -a`, after the status
  const std::string after = t.screen();
  EXPECT_EQ(after.find("解答欄"), std::string::npos) << "the main screen is back";
  expect_sane_tty(after);
}

TEST(TerminalTmux, ABankFailureIsShownThenLeftOnStandardError) {
  SKIP_WITHOUT_TMUX();
  Tmux t({"/F/nonexistent/bank.txt"});
  ASSERT_TRUE(t.wait_for("Drel> "));
  t.keys("Enter");
  ASSERT_TRUE(t.wait_for("EXIT=1"));
  ASSERT_TRUE(t.wait_for("icanon"));  // the shell's `stty -a`, after the status
  const std::string after = t.screen();
  // The messages again, in UTF-8 on the main screen, above the status.
  EXPECT_LT(after.find("file:/nonexistent/bank.txt"), after.find("EXIT=1")) << after;
  expect_sane_tty(after);
}

TEST(TerminalTmux, EscQuitsAtOnce) {
  SKIP_WITHOUT_TMUX();
  Tmux t({"/Q1"});
  ASSERT_TRUE(t.wait_for("解答欄"));
  t.keys("Escape");
  ASSERT_TRUE(t.wait_for("EXIT=0"));
}

TEST(TerminalTmux, TooSmallAMessageThenTheScreenAgain) {
  SKIP_WITHOUT_TMUX();
  Tmux t({"/Q1"});
  ASSERT_TRUE(t.wait_for("解答欄"));
  t.tmux("resize-window -t t -x 60 -y 20");
  ASSERT_TRUE(t.wait_for("drel needs 80 x 25 or more; this terminal is 60 x 20"));
  // The program goes on meanwhile: an answer typed now is there when the screen comes back.
  t.keys("3");
  t.tmux("resize-window -t t -x 80 -y 25");
  ASSERT_TRUE(t.wait_for("解答欄"));
  ASSERT_TRUE(t.wait_for("問 1. □ □ ■ □"));
  t.keys("q");
  ASSERT_TRUE(t.wait_for("EXIT=0"));
}

TEST(TerminalTmux, StoppedFromOutsideTheTerminalIsHandedBackUntilItGoesOn) {
  SKIP_WITHOUT_TMUX();
  Tmux t({"/Q1"});
  ASSERT_TRUE(t.wait_for("解答欄"));
  const pid_t pid = t.drel_pid();
  ASSERT_GT(pid, 0);
  kill(pid, SIGTSTP);
  for (int i = 0; i < 400 && t.screen().find("解答欄") != std::string::npos; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_EQ(t.screen().find("解答欄"), std::string::npos) << t.screen();
  kill(pid, SIGCONT);
  ASSERT_TRUE(t.wait_for("解答欄"));
  t.keys("q");
  ASSERT_TRUE(t.wait_for("EXIT=0"));
}

TEST(TerminalTmux, ATracePastTheFileSizeLimitIsAFailedWriteNotAnEnd) {
  SKIP_WITHOUT_TMUX();
  const std::string dir = testing::TempDir() + "drel_tmux_fsize_" + std::to_string(getpid());
  const std::string trace = dir + "/trace.txt";
  shell("rm -rf " + quote(dir) + " && mkdir " + quote(dir) + " && echo old > " + quote(trace));
  Tmux t({"/Q1", "--trace=" + trace}, "ulimit -f 8; ");
  ASSERT_TRUE(t.wait_for("解答欄"));
  t.keys("q");
  ASSERT_TRUE(t.wait_for("EXIT=5"));
  ASSERT_TRUE(t.wait_for("icanon"));  // the shell's `stty -a`, after the status
  const std::string after = t.screen();
  EXPECT_NE(after.find("drel: cannot write " + trace + ": File too large"), std::string::npos)
      << after;
  expect_sane_tty(after);
  EXPECT_EQ(shell("ls -A " + quote(dir) + "; cat " + quote(trace)), "trace.txt\nold\n");
  shell("rm -rf " + quote(dir));
}

TEST(TerminalTmux, SignalsEndTheRunAndHandTheTerminalBack) {
  SKIP_WITHOUT_TMUX();
  struct Case {
    int sig;
    std::string status;  // empty: any (a crash may go on to a sanitizer's report)
  };
  const Case cases[] = {
      {SIGTERM, "EXIT=143"}, {SIGHUP, "EXIT=129"},  {SIGINT, "EXIT=130"},    {SIGQUIT, "EXIT=131"},
      {SIGUSR1, "EXIT=138"}, {SIGUSR2, "EXIT=140"}, {SIGALRM, "EXIT=142"},   {SIGPIPE, "EXIT=141"},
      {SIGXCPU, "EXIT=152"}, {SIGXFSZ, "EXIT=153"}, {SIGVTALRM, "EXIT=154"}, {SIGPROF, "EXIT=155"},
      {SIGSEGV, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sig);
    Tmux t({"/Q1"});
    ASSERT_TRUE(t.wait_for("解答欄"));
    const pid_t pid = t.drel_pid();
    ASSERT_GT(pid, 0);
    kill(pid, c.sig);
    ASSERT_TRUE(t.wait_for(c.status.empty() ? "EXIT=" : c.status));
    ASSERT_TRUE(t.wait_for("icanon"));  // the shell's `stty -a`, after the status
    const std::string after = t.screen();
    EXPECT_EQ(after.find("解答欄"), std::string::npos) << after;
    expect_sane_tty(after);
  }
}

}  // namespace
