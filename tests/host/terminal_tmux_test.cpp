// The real drel binary in its terminal front end, inside a tmux server of the test's own: keys
// sent with send-keys, the screen read back with capture-pane. After drel ends, the pane's shell
// prints the exit status and `stty -a`, so a test sees how the terminal was handed back.
#include <locale.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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
#include "tests/support/temp_folder.h"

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

// What the pane's shell prints once `stty -a` has shown the terminal's modes after drel.
const std::string kTtyShown = "TTY-SHOWN";

class Tmux {
 public:
  // Runs drel with `args` in a detached session of 80 x 25 (or `rows`), with the environment
  // variables `env` ("NAME=VALUE ...", or "-u NAME" to remove one), after the shell commands
  // `before`; inside the command `inside` (a multiplexer run in the pane) when one is given.
  explicit Tmux(const std::vector<std::string>& args,
                const std::string& env = "COLORTERM=truecolor", int rows = 25,
                const std::string& before = "", const std::string& inside = "") {
    socket_ = "drel-test-" + std::to_string(getpid()) + "-" + std::to_string(++count_);
    // drel's messages in English unless the test asks for a language.
    const std::string locale = env.find("LC_ALL=") == std::string::npos ? " LC_ALL=C.UTF-8" : "";
    std::string drel = "env -u LANGUAGE " + env + locale + " " + quote(test_support::drel_path()) +
                       " --program-dir=" + quote(DREL_SOURCE_DATA_DIR);
    for (const std::string& a : args) drel += " " + quote(a);
    const std::string run = drel + "; echo EXIT=$?; stty -a; echo " + kTtyShown + "; sleep 600";
    const std::string pane = before + (inside.empty() ? run : inside + " sh -c " + quote(run));
    tmux("-f /dev/null new-session -d -x 80 -y " + std::to_string(rows) + " -s t " + quote(pane));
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

// A character of a pane as capture-pane -e shows it: its colours (-1 the terminal's own, 0-255
// an indexed colour, 0x1000000 + RGB a direct one) and attributes.
struct PaneCell {
  std::string text;
  int fg = -1, bg = -1;
  bool bold = false, underline = false, reverse = false;
};

// The rows of `capture-pane -p -e`, character by character, with every SGR state they carry;
// `colour_sequences` counts the colours asked for.
std::vector<std::vector<PaneCell>> pane_cells(const std::string& capture,
                                              int* colour_sequences = nullptr) {
  std::vector<std::vector<PaneCell>> rows(1);
  PaneCell state;
  for (size_t i = 0; i < capture.size();) {
    const auto b = static_cast<unsigned char>(capture[i]);
    if (b == '\n') {
      rows.emplace_back();
      ++i;
      continue;
    }
    if (b == 0x1b && i + 1 < capture.size() && capture[i + 1] == '[') {
      size_t end = i + 2;
      while (end < capture.size() && !(capture[end] >= 0x40 && capture[end] <= 0x7e)) ++end;
      if (end < capture.size() && capture[end] == 'm') {
        std::vector<int> p;
        std::string number;
        for (size_t k = i + 2; k <= end; ++k) {
          if (capture[k] == ';' || capture[k] == 'm') {
            p.push_back(number.empty() ? 0 : std::stoi(number));
            number.clear();
          } else {
            number += capture[k];
          }
        }
        for (size_t k = 0; k < p.size(); ++k) {
          const int n = p[k];
          int* colour = nullptr;
          int value = -1;
          if (n == 0) {
            state = PaneCell{};
          } else if (n == 1 || n == 22) {
            state.bold = n == 1;
          } else if (n == 4 || n == 24) {
            state.underline = n == 4;
          } else if (n == 7 || n == 27) {
            state.reverse = n == 7;
          } else if ((n >= 30 && n <= 37) || (n >= 90 && n <= 97)) {
            colour = &state.fg;
            value = n >= 90 ? n - 90 + 8 : n - 30;
          } else if ((n >= 40 && n <= 47) || (n >= 100 && n <= 107)) {
            colour = &state.bg;
            value = n >= 100 ? n - 100 + 8 : n - 40;
          } else if ((n == 38 || n == 48) && k + 1 < p.size()) {
            colour = n == 38 ? &state.fg : &state.bg;
            if (p[k + 1] == 5 && k + 2 < p.size()) {
              value = p[k + 2];
              k += 2;
            } else if (p[k + 1] == 2 && k + 4 < p.size()) {
              value = 0x1000000 | p[k + 2] << 16 | p[k + 3] << 8 | p[k + 4];
              k += 4;
            }
          } else if (n == 39 || n == 49) {
            (n == 39 ? state.fg : state.bg) = -1;
          }
          if (colour) {
            *colour = value;
            if (colour_sequences) ++*colour_sequences;
          }
        }
      }
      i = end + 1;
      continue;
    }
    const size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    PaneCell cell = state;
    cell.text = capture.substr(i, n);
    rows.back().push_back(cell);
    i += n;
  }
  return rows;
}

bool blank(const PaneCell& c) {
  return c.text == " " || c.text == "\u3000";
}

// The terminal was handed back: canonical input, echo and signals on again.
void expect_sane_tty(const std::string& screen) {
  ASSERT_NE(screen.find("icanon"), std::string::npos) << screen;
  for (const char* off : {"-icanon", "-echo ", "-isig", "-icrnl", "-opost"}) {
    EXPECT_EQ(screen.find(off), std::string::npos) << off << "\n" << screen;
  }
}

bool have_japanese_locale() {
  locale_t l = newlocale(LC_MESSAGES_MASK, "ja_JP.UTF-8", static_cast<locale_t>(0));
  if (l) freelocale(l);
  return l != static_cast<locale_t>(0);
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
  ASSERT_TRUE(t.wait_for(kTtyShown));  // the shell's `stty -a`, after the status
  const std::string after = t.screen();
  EXPECT_EQ(after.find("解答欄"), std::string::npos) << "the main screen is back";
  expect_sane_tty(after);
}

// Where the multiplexer keeps the alternate screen off (GNU screen's default; tmux's option), the
// shell's prompt comes back at the top of a cleared screen, not over the sheet's remains.
// The terminal keeps the user's record by default, in $XDG_STATE_HOME; --progress draws its
// chart in colour there.
TEST(TerminalTmux, AMarkedPaperGoesIntoTheUsersRecord) {
  SKIP_WITHOUT_TMUX();
  test_support::TempFolder state;
  {
    Tmux t({"/Q1"}, "COLORTERM=truecolor XDG_STATE_HOME=" + quote(state.path().string()));
    ASSERT_TRUE(t.wait_for("解答欄"));
    t.keys("1 a");
    ASSERT_TRUE(t.wait_for("です。"));
    t.keys("q");
    ASSERT_TRUE(t.wait_for("EXIT=0"));
  }
  const std::string history = state.read("drel/history.jsonl");
  EXPECT_EQ(std::count(history.begin(), history.end(), '\n'), 1) << history;
  EXPECT_NE(history.find("\"frontend\":\"terminal\""), std::string::npos) << history;
  Tmux t({"--progress"}, "XDG_STATE_HOME=" + quote(state.path().string()));
  ASSERT_TRUE(t.wait_for("EXIT=0"));
  const std::string coloured = t.tmux("capture-pane -p -e -S - -t t");
  EXPECT_NE(coloured.find("Recent papers"), std::string::npos) << coloured;
  EXPECT_NE(coloured.find("\x1b[33m▁"), std::string::npos) << coloured;  // the pass rate's bars
}

TEST(TerminalTmux, WithoutAnAlternateScreenTheShellComesBackToACleanScreen) {
  SKIP_WITHOUT_TMUX();
  struct Case {
    const char* name;
    std::string before, inside;
  };
  const std::string own = "drel-test-screen-" + std::to_string(getpid());
  const std::string conf = testing::TempDir() + own + ".rc";
  std::ofstream(conf) << "altscreen off\nstartup_message off\nhardstatus off\n";
  std::vector<Case> cases = {{"tmux, alternate-screen off", "read go; ", ""}};
  int status = -1;
  shell("screen -v", &status);
  if (status == 0 || status == 1) {
    cases.push_back({"GNU screen", "", "screen -S " + own + " -c " + quote(conf)});
  }
  // GNU screen's session outlives the tmux server that showed it: ended by its name, whatever
  // the checks found.
  struct EndScreen {
    std::string name, conf;
    ~EndScreen() {
      shell("screen -S " + name + " -X quit");
      std::remove(conf.c_str());
    }
  } end_screen{own, conf};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Tmux t({"/Q1"}, "COLORTERM=truecolor", 25, c.before, c.inside);
    if (!c.before.empty()) {
      t.tmux("set -g alternate-screen off");
      t.keys("go Enter");
    }
    ASSERT_TRUE(t.wait_for("解答欄"));
    t.keys("q");
    ASSERT_TRUE(t.wait_for(kTtyShown));
    const std::vector<std::string> rows = lines_of(t.screen());
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0], "EXIT=0");
    for (const std::string& row : rows) {
      EXPECT_EQ(row.find("問"), std::string::npos) << row;
      EXPECT_EQ(row.find("解答欄"), std::string::npos) << row;
    }
  }
}

// Inside tmux no kitty query is sent (kitty is never chosen there): tmux would take its string for
// the pane's title.
TEST(TerminalTmux, NoKittyQueryInsideAMultiplexer) {
  SKIP_WITHOUT_TMUX();
  Tmux t({"/Q1"});
  ASSERT_TRUE(t.wait_for("解答欄"));
  const std::string title = t.tmux("display -p -t t '#{pane_title}'");
  EXPECT_EQ(title.find("Gi="), std::string::npos) << title;
  t.keys("q");
  ASSERT_TRUE(t.wait_for("EXIT=0"));
}

TEST(TerminalTmux, ABankFailureIsShownThenLeftOnStandardError) {
  SKIP_WITHOUT_TMUX();
  Tmux t({"/F/nonexistent/bank.txt"});
  ASSERT_TRUE(t.wait_for("Drel> "));
  t.keys("Enter");
  ASSERT_TRUE(t.wait_for("EXIT=1"));
  ASSERT_TRUE(t.wait_for(kTtyShown));  // the shell's `stty -a`, after the status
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
  ASSERT_TRUE(t.wait_for("drel needs 80 x 24 or more; this terminal is 60 x 20"));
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
  Tmux t({"/Q1", "--trace=" + trace}, "COLORTERM=truecolor", 25, "ulimit -f 8; ");
  ASSERT_TRUE(t.wait_for("解答欄"));
  t.keys("q");
  ASSERT_TRUE(t.wait_for("EXIT=5"));
  ASSERT_TRUE(t.wait_for(kTtyShown));  // the shell's `stty -a`, after the status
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
    ASSERT_TRUE(t.wait_for(kTtyShown));  // the shell's `stty -a`, after the status
    const std::string after = t.screen();
    EXPECT_EQ(after.find("解答欄"), std::string::npos) << after;
    expect_sane_tty(after);
  }
}

// With 8 or 16 colours, or none, every character that shows is in a colour that differs from
// its background, and without colours nothing asks for one.
TEST(TerminalTmux, EveryCharacterDiffersFromItsBackgroundInEveryTerminal) {
  SKIP_WITHOUT_TMUX();
  struct Case {
    const char* env;
    bool colours;
  } cases[] = {
      {"-u COLORTERM TERM=xterm", true},
      {"-u COLORTERM TERM=screen", true},
      {"-u COLORTERM TERM=linux", true},
      {"-u COLORTERM TERM=xterm-16color", true},
      {"-u COLORTERM TERM=vt100", false},
      {"COLORTERM=truecolor NO_COLOR=1", false},
      {"-u COLORTERM TERM=xterm NO_COLOR=", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.env);
    Tmux t({"/Q1"}, c.env);
    ASSERT_TRUE(t.wait_for("解答欄"));
    int colour_sequences = 0;
    const auto rows = pane_cells(t.tmux("capture-pane -p -e -t t"), &colour_sequences);
    int shown = 0;
    for (size_t r = 0; r < rows.size(); ++r) {
      for (const PaneCell& cell : rows[r]) {
        if (blank(cell)) continue;
        ++shown;
        if (cell.fg >= 0 && cell.bg >= 0) {
          EXPECT_NE(cell.fg, cell.bg) << "row " << r + 1 << ": " << cell.text;
        }
      }
    }
    EXPECT_GT(shown, 500);
    if (c.colours) {
      EXPECT_GT(colour_sequences, 0);
    } else {
      EXPECT_EQ(colour_sequences, 0);
    }
    t.keys("q");
    ASSERT_TRUE(t.wait_for("EXIT=0"));
    ASSERT_TRUE(t.wait_for(kTtyShown));
    expect_sane_tty(t.screen());
  }
}

// Which question is current, which answer was chosen and, after marking, which were right and
// which wrong can be told apart without colours: the current entry bold, an answer chosen a ■, a
// correct answer missed an underlined ■, the same in every colour mode.
TEST(TerminalTmux, TheMarkingReadsWithoutColours) {
  SKIP_WITHOUT_TMUX();
  for (const char* env : {"COLORTERM=truecolor", "-u COLORTERM TERM=xterm", "NO_COLOR=1"}) {
    SCOPED_TRACE(env);
    Tmux t({"/Q1"}, env);
    ASSERT_TRUE(t.wait_for("解答欄"));
    // Nothing answered and the paper marked: every row's correct answer is missed.
    t.keys("a");
    ASSERT_TRUE(t.wait_for("不合格"));
    auto grid_row = [&t](int q) {  // the ■ of question q (1-12) and whether it is bold
      const auto rows = pane_cells(t.tmux("capture-pane -p -e -t t"));
      std::vector<PaneCell> boxes;
      for (const PaneCell& cell : rows[static_cast<size_t>(q + 3)]) {
        if (cell.text == "■" || cell.text == "□") boxes.push_back(cell);
      }
      return boxes;
    };
    std::vector<PaneCell> row1 = grid_row(1);
    ASSERT_EQ(row1.size(), 8u);
    int correct = -1;
    for (int a = 0; a < 4; ++a) {
      if (row1[static_cast<size_t>(a)].text != "■") continue;
      EXPECT_TRUE(row1[static_cast<size_t>(a)].underline);
      correct = a;
    }
    ASSERT_GE(correct, 0);
    const std::vector<PaneCell> row2 = grid_row(2);
    EXPECT_FALSE(row2[0].bold) << "question 2 is not current";
    EXPECT_TRUE(row1[0].bold) << "question 1 is current";
    // The wrong answer chosen, the paper marked again: the chosen ■ plain, the correct one
    // still underlined; then the right one: one plain ■.
    const int wrong = (correct + 1) % 4;
    // Each step ends on another current question: its entry bold says the keys are done.
    auto wait_current = [&grid_row](int q) {
      for (int i = 0; i < 400; ++i) {
        const std::vector<PaneCell> row = grid_row(q);
        if (!row.empty() && row[0].bold) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
      return false;
    };
    t.keys(std::to_string(wrong + 1) + " a n");
    ASSERT_TRUE(wait_current(2));
    row1 = grid_row(1);
    EXPECT_EQ(row1[static_cast<size_t>(wrong)].text, "■");
    EXPECT_FALSE(row1[static_cast<size_t>(wrong)].underline);
    EXPECT_EQ(row1[static_cast<size_t>(correct)].text, "■");
    EXPECT_TRUE(row1[static_cast<size_t>(correct)].underline);
    t.keys("b " + std::to_string(correct + 1) + " a n n");
    ASSERT_TRUE(wait_current(3));
    row1 = grid_row(1);
    for (int a = 0; a < 4; ++a) {
      EXPECT_EQ(row1[static_cast<size_t>(a)].text, a == correct ? "■" : "□");
      EXPECT_FALSE(row1[static_cast<size_t>(a)].underline);
    }
    t.keys("q");
    ASSERT_TRUE(t.wait_for("EXIT=0"));
  }
}

TEST(TerminalTmux, ATerminalThatCannotPlaceItsCursorIsRefused) {
  SKIP_WITHOUT_TMUX();
  struct Case {
    const char* env;
    const char* says;
  } cases[] = {
      {"TERM=dumb",
       "drel: the terminal 'dumb' cannot place its cursor: use --frontend=window, "
       "or --keys=SCRIPT to run drel headless"},
      {"TERM=no-such-terminal", "drel: terminfo does not know the terminal 'no-such-terminal'"},
      {"TERM=dumb LC_ALL=ja_JP.UTF-8", "drel: 端末 'dumb' はカーソルを置けません"},
  };
  for (const Case& c : cases) {
    if (std::string(c.env).find("ja_JP") != std::string::npos && !have_japanese_locale()) continue;
    Tmux t({"/Q1"}, c.env);
    ASSERT_TRUE(t.wait_for("EXIT=2"));
    ASSERT_TRUE(t.wait_for(kTtyShown));
    const std::string after = t.screen();
    // One line, however the pane wraps it.
    std::string joined;
    for (const std::string& line : lines_of(after)) joined += line;
    EXPECT_NE(joined.find(c.says), std::string::npos) << after;
    expect_sane_tty(after);
  }
}

// 80 x 24 shows the sheet but for the bottom edge of its frames (row 25 holds no text); 80 x 23
// gets the message.
TEST(TerminalTmux, EightyByTwentyFourShowsTheSheet) {
  SKIP_WITHOUT_TMUX();
  Tmux t({"/Q1"}, "COLORTERM=truecolor", 24);
  ASSERT_TRUE(t.wait_for("解答欄"));
  const std::vector<std::string> rows = lines_of(t.screen());
  ASSERT_EQ(rows.size(), 24u);
  EXPECT_NE(rows[23].find("採点"), std::string::npos) << rows[23];
  EXPECT_EQ(column_of(rows[4], "問 1."), 47) << rows[4];
  t.tmux("resize-window -t t -x 80 -y 23");
  ASSERT_TRUE(t.wait_for("drel needs 80 x 24 or more; this terminal is 80 x 23"));
  t.tmux("resize-window -t t -x 80 -y 24");
  ASSERT_TRUE(t.wait_for("解答欄"));
  t.keys("q");
  ASSERT_TRUE(t.wait_for("EXIT=0"));
}

// The message for a terminal too small, in the locale's language.
TEST(TerminalTmux, TheTooSmallMessageInJapanese) {
  SKIP_WITHOUT_TMUX();
  if (!have_japanese_locale()) GTEST_SKIP() << "no ja_JP.UTF-8 locale";
  Tmux t({"/Q1"}, "COLORTERM=truecolor LC_ALL=ja_JP.UTF-8", 23);
  ASSERT_TRUE(t.wait_for("drel には 80 x 24 以上が必要です。この端末は 80 x 23 です"));
  t.keys("q");
  ASSERT_TRUE(t.wait_for("EXIT=0"));
}

// The title's large lettering reads as its letters.
TEST(TerminalTmux, TheTitleReadsDrel) {
  SKIP_WITHOUT_TMUX();
  Tmux t({"/Q1"});
  ASSERT_TRUE(t.wait_for("解答欄"));
  const std::vector<std::string> rows = lines_of(t.screen());
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(column_of(rows[0], "Ｄｒｅｌ"), 4) << rows[0];
  t.keys("q");
  ASSERT_TRUE(t.wait_for("EXIT=0"));
}

}  // namespace
