// The real drel with --graphics=auto on a pty whose other side plays the terminal: one that
// answers as a sixel terminal gets pictures, one that answers as a plain VT100 or not at all
// gets cells (after the time-out, never a hang); either way the drill takes keys and quits.
#include <fcntl.h>
#include <locale.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/support/drel_binary.h"

namespace {

// A terminal's size: cells, and pixels (0 when it keeps them to itself).
struct Size {
  int columns = 80, rows = 25, x_pixels = 640, y_pixels = 400;
};

// drel on the slave side of a new pty of `size`, as a terminal starts a program in it, with the
// variables `env` ("NAME=VALUE") set.
class PtyDrel {
 public:
  PtyDrel(const std::vector<std::string>& args, bool pixels)
      : PtyDrel(args, pixels ? Size{} : Size{80, 25, 0, 0}) {}
  PtyDrel(const std::vector<std::string>& args, Size size,
          const std::vector<std::string>& env = {}) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    const std::string slave = ptsname(master_);
    winsize ws{};
    ws.ws_col = static_cast<unsigned short>(size.columns);
    ws.ws_row = static_cast<unsigned short>(size.rows);
    ws.ws_xpixel = static_cast<unsigned short>(size.x_pixels);
    ws.ws_ypixel = static_cast<unsigned short>(size.y_pixels);
    ioctl(master_, TIOCSWINSZ, &ws);
    pid_ = fork();
    if (pid_ == 0) {
      setsid();
      const int fd = open(slave.c_str(), O_RDWR);
      ioctl(fd, TIOCSCTTY, 0);
      dup2(fd, 0);
      dup2(fd, 1);
      dup2(fd, 2);
      if (fd > 2) close(fd);
      setenv("TERM", "xterm-256color", 1);
      unsetenv("TMUX");
      unsetenv("STY");
      for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
      std::vector<std::string> argv = {test_support::drel_path()};
      argv.insert(argv.end(), args.begin(), args.end());
      std::vector<char*> c_args;
      for (std::string& a : argv) c_args.push_back(a.data());
      c_args.push_back(nullptr);
      execv(c_args[0], c_args.data());
      _exit(127);
    }
  }
  ~PtyDrel() {
    if (pid_ > 0 && !ended_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
  }

  // Reads what drel writes until `text` is among it, up to `seconds`; false if it never came.
  bool read_until(const std::string& text, double seconds, size_t from = 0) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (output.find(text, from) == std::string::npos) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                            deadline - std::chrono::steady_clock::now())
                            .count();
      if (left <= 0) return false;
      pollfd p{master_, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
      char buffer[4096];
      const ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) return false;
      output.append(buffer, static_cast<size_t>(n));
    }
    return true;
  }
  // The terminal's size changes, as when its window is resized (drel gets SIGWINCH).
  void resize(int columns, int rows, int x_pixels, int y_pixels) {
    winsize ws{};
    ws.ws_col = static_cast<unsigned short>(columns);
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_xpixel = static_cast<unsigned short>(x_pixels);
    ws.ws_ypixel = static_cast<unsigned short>(y_pixels);
    ioctl(master_, TIOCSWINSZ, &ws);
  }
  void signal(int sig) { kill(pid_, sig); }
  void type(const std::string& bytes) {
    ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  // True when drel is still running after `seconds` (it did not end meanwhile).
  bool still_running(double seconds) {
    read_until("\x1b[?1049l", seconds);
    return waitpid(pid_, nullptr, WNOHANG) == 0;
  }
  int finish() {
    read_until("\x1b[?1049l", 20);
    int status = 0;
    waitpid(pid_, &status, 0);
    ended_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  std::string output;

 private:
  int master_ = -1;
  pid_t pid_ = -1;
  bool ended_ = false;
};

TEST(GraphicsAuto, PicturesWhereTheTerminalSaysSoCellsElseAndNoHang) {
  constexpr char kSixelTerminal[] = "\x1b[?62;4;22c";
  constexpr char kKittyTerminal[] = "\x1b_Gi=31;OK\x1b\\\x1b[?62;22c";
  struct Case {
    const char* name;
    std::string answer;  // empty: silent
    Size size;
    std::string picture;  // how the first image begins; empty: cells
    bool note;            // a word at the end that the picture was too small to read
  };
  for (const Case& c : std::vector<Case>{
           {"a sixel terminal", kSixelTerminal, {}, "\x1bP0;1;0q", false},
           {"a sixel terminal that keeps its pixel size to itself",
            kSixelTerminal,
            {80, 25, 0, 0},
            "",
            false},
           // Fewer cells than the screen's, but the pixels for the whole picture.
           {"kitty's default window", kKittyTerminal, {71, 24, 641, 443}, "\x1b_Ga=T,", false},
           {"a sixel terminal of 5 x 10 pixel cells", kSixelTerminal, {80, 25, 400, 250}, "", true},
           {"a VT100", "\x1b[?1;2c", {}, "", false},
           {"a terminal that answers nothing", "", {}, "", false},
       }) {
    SCOPED_TRACE(c.name);
    // The word at the end in Japanese, as every message under a Japanese locale.
    PtyDrel drel({"--graphics=auto", "--program-dir=" DREL_SOURCE_DATA_DIR, "/Q1"}, c.size,
                 {c.note ? "LC_ALL=ja_JP.UTF-8" : "LC_ALL=C.UTF-8"});
    ASSERT_TRUE(drel.read_until("\x1b[c", 20)) << "no device attributes query";
    if (!c.answer.empty()) drel.type(c.answer);
    if (c.answer == kSixelTerminal) {
      // Asked again, about its sixel images.
      ASSERT_TRUE(drel.read_until("\x1b[c", 20, drel.output.find("\x1b[c") + 1));
      drel.type("\x1b[?1;0;256S\x1b[?2;0;1000;1000S" + c.answer);
    }
    // The first screen: an image, or the cells' text.
    const bool pictures = !c.picture.empty();
    ASSERT_TRUE(drel.read_until(pictures ? c.picture : "解答欄", 20)) << drel.output.size();
    if (pictures) {
      EXPECT_EQ(drel.output.find("解答欄"), std::string::npos);
    } else {
      EXPECT_EQ(drel.output.find("\x1bP"), std::string::npos);
      EXPECT_EQ(drel.output.find("\x1b_Ga="), std::string::npos);
    }
    // Only a terminal that is not kitty and lists sixel is asked about sixel images.
    const bool sixel_asked = drel.output.find("\x1b[?1;1;0S") != std::string::npos;
    EXPECT_EQ(sixel_asked, c.answer == kSixelTerminal) << "sixel queries";
    drel.type("q");
    EXPECT_EQ(drel.finish(), 0);
    if (c.note) {
      EXPECT_TRUE(drel.read_until(
          "drel: 画像は使いませんでした: この端末は 400 x 250 ピクセルで、画像が読めるには "
          "480 x 300 ピクセルが必要です",
          5));
    }
    // Every synchronized update begun is ended, once.
    size_t begun = 0, ended = 0;
    for (size_t at = 0; (at = drel.output.find("\x1b[?2026h", at)) != std::string::npos; ++at) {
      ++begun;
    }
    for (size_t at = 0; (at = drel.output.find("\x1b[?2026l", at)) != std::string::npos; ++at) {
      ++ended;
    }
    EXPECT_GT(begun, 0u);
    EXPECT_EQ(begun, ended);
  }
}

// Sizes no screen holds (once made drel die allocating a picture of gigabytes) give cells and one
// line after the run saying why, in the user's language; answers that come late and broken are
// no keys.
TEST(GraphicsAuto, SizesThatCannotBeRightGiveCellsAndBrokenLateAnswersNoKeys) {
  const locale_t ja = newlocale(LC_MESSAGES_MASK, "ja_JP.UTF-8", static_cast<locale_t>(0));
  const bool japanese = ja != static_cast<locale_t>(0);
  if (japanese) freelocale(ja);
  struct Case {
    const char* name;
    std::string answer;
    int x_pixels, y_pixels;
    std::vector<std::string> env;
    std::string says;
  };
  std::vector<Case> cases = {
      {"cells of 99999 pixels",
       "\x1b_Gi=31;OK\x1b\\\x1b[6;99999;99999t\x1b[?62;c",
       0,
       0,
       {},
       "drel: the terminal reports cells of 99999 x 99999 pixels"},
      {"a window of 65535 pixels",
       "\x1b[?62;4c",
       65535,
       65535,
       {},
       "drel: the terminal's window is 65535 x 65535 pixels"},
      {"sixel images of 1 x 1",
       "\x1b[?2;0;1;1S\x1b[?62;4c",
       640,
       400,
       {},
       "drel: the terminal draws sixel images of at most 1 x 1 pixels"},
  };
  if (japanese) {
    cases.push_back({"in Japanese",
                     "\x1b[?2;0;999999;999999S\x1b[?62;4c",
                     640,
                     400,
                     {"LC_ALL=ja_JP.UTF-8"},
                     "drel: 端末の sixel 画像は最大 999999 x 999999"});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PtyDrel drel({"--graphics=auto", "--program-dir=" DREL_SOURCE_DATA_DIR, "/Q1"},
                 Size{80, 25, c.x_pixels, c.y_pixels}, c.env);
    ASSERT_TRUE(drel.read_until("\x1b[c", 20)) << "no device attributes query";
    drel.type(c.answer);
    ASSERT_TRUE(drel.read_until("解答欄", 20)) << drel.output.size();
    EXPECT_EQ(drel.output.find("\x1bP"), std::string::npos);
    // A kitty error cut off, and device attributes cut short, long after the probe: no key.
    drel.type("\x1b_Gi=31;EINVAL:bad");
    EXPECT_TRUE(drel.still_running(0.5));
    drel.type("\x1b[?62;4");
    EXPECT_TRUE(drel.still_running(0.5));
    drel.type("q");
    EXPECT_TRUE(drel.read_until(c.says, 20));
    EXPECT_EQ(drel.finish(), 0);
  }
}

TEST(GraphicsAuto, TooSmallMessageResizeAndSignalsAsInTheCellMode) {
  struct Case {
    const char* option;
    std::string picture;  // how an image begins
    std::string leave;    // what undoes the mode on the way out
    const char* locale;
    std::string too_few;  // the message of too few pixels
  };
  for (const Case& c : std::vector<Case>{
           {"--graphics=sixel", "\x1bP0;1;0q", "\x1b[?8452l", "LC_ALL=C.UTF-8",
            "drel needs 480 x 300 pixels; this terminal has 420 x 320"},
           {"--graphics=kitty", "\x1b_Ga=T,", "\x1b_Ga=d,d=A,q=2\x1b\\", "LC_ALL=ja_JP.UTF-8",
            "drel には 480 x 300 ピクセルが必要です。この端末は 420 x 320 です"},
       }) {
    SCOPED_TRACE(c.option);
    PtyDrel drel({c.option, "--program-dir=" DREL_SOURCE_DATA_DIR, "/Q1"}, Size{}, {c.locale});
    ASSERT_TRUE(drel.read_until(c.picture, 20));
    // Too few pixels for a legible picture: the message instead (the kitty images deleted
    // first).
    drel.output.clear();
    drel.resize(70, 20, 420, 320);
    ASSERT_TRUE(drel.read_until(c.too_few, 20));
    if (c.picture[1] == '_') {
      EXPECT_NE(drel.output.find("\x1b_Ga=d,"), std::string::npos);
    }
    // Large enough again: the whole picture, at scale 2 now (above the last row).
    drel.output.clear();
    drel.resize(160, 52, 1280, 832);
    ASSERT_TRUE(drel.read_until(c.picture, 20));
    ASSERT_TRUE(drel.read_until("\x1b\\", 20));
    EXPECT_NE(drel.output.find(c.picture[1] == 'P' ? "\"1;1;1280;800" : "s=1280,v=800"),
              std::string::npos);
    // A signal ends the run with 128 + its number, the mode undone before the screen is handed
    // back.
    drel.output.clear();
    drel.signal(SIGTERM);
    EXPECT_EQ(drel.finish(), 128 + SIGTERM);
    const size_t leave = drel.output.find(c.leave);
    ASSERT_NE(leave, std::string::npos);
    EXPECT_LT(leave, drel.output.find("\x1b[?1049l"));
  }
}

}  // namespace

namespace {

// A terminal that answers the width probe as one drawing □ and ─ two cells wide (a CJK setting,
// mlterm --ac=2): the sheet's one-cell lines come through its line-drawing set, never as
// Unicode box characters, so no wide line can overwrite half of its neighbour.
TEST(GraphicsAuto, AmbiguousCharactersDrawnWideLinesThroughTheLineDrawingSet) {
  PtyDrel drel({"--graphics=cells", "--program-dir=" DREL_SOURCE_DATA_DIR, "/Q1"}, Size{},
               {"LC_ALL=C.UTF-8"});
  ASSERT_TRUE(drel.read_until("\x1b[6n", 20));
  const size_t first = drel.output.find("\x1b[6n");
  ASSERT_TRUE(drel.read_until("\x1b[6n\x1b", 20) ||
              drel.output.find("\x1b[6n", first + 1) != std::string::npos);
  drel.type("\x1b[1;3R\x1b[1;3R");
  ASSERT_TRUE(drel.read_until("解答欄", 20));
  const std::string sheet = drel.output.substr(drel.output.find("\x1b[6n", first + 1));
  EXPECT_NE(sheet.find("\x1b(0"), std::string::npos);
  EXPECT_NE(sheet.find("qqqqqqqq"), std::string::npos);
  for (const char* box : {"─", "│", "┌", "┐", "└", "┘", "┼"}) {
    EXPECT_EQ(sheet.find(box), std::string::npos) << box;
  }
  drel.type("q");
  EXPECT_EQ(drel.finish(), 0);
}

}  // namespace

namespace {

// A mode asked for by name asks the terminal only what it needs, none of it when the kernel knows
// the terminal's pixels (kitty), and never the width of characters; a silent terminal gets its
// first picture after a short wait.
TEST(GraphicsAuto, ForcedModesAskOnlyWhatTheyNeed) {
  struct Case {
    const char* option;
    Size size;
    std::vector<std::string> asked, not_asked;
    std::string picture;
  };
  const std::string kitty_query = "\x1b_Gi=31,";
  for (const Case& c : std::vector<Case>{
           {"--graphics=sixel",
            {},
            {"\x1b[?1;1;0S", "\x1b[?2;4;0S", "\x1b[c"},
            {kitty_query, "\x1b[16t", "\x1b[6n"},
            "\x1bP0;1;0q"},
           {"--graphics=sixel",
            {80, 25, 0, 0},
            {"\x1b[?1;1;0S", "\x1b[16t", "\x1b[14t", "\x1b[c"},
            {kitty_query, "\x1b[6n"},
            "\x1bP0;1;0q"},
           {"--graphics=kitty",
            {},
            {},
            {kitty_query, "\x1b[c", "\x1b[?1;1;0S", "\x1b[6n"},
            "\x1b_Ga=T,"},
           {"--graphics=kitty",
            {80, 25, 0, 0},
            {"\x1b[16t", "\x1b[c"},
            {kitty_query, "\x1b[?1;1;0S", "\x1b[6n"},
            "\x1b_Ga=T,"},
       }) {
    SCOPED_TRACE(std::string(c.option) + (c.size.x_pixels ? " with pixels" : " without"));
    const auto start = std::chrono::steady_clock::now();
    PtyDrel drel({c.option, "--program-dir=" DREL_SOURCE_DATA_DIR, "/Q1"}, c.size,
                 {"LC_ALL=C.UTF-8"});
    // The terminal stays silent.
    ASSERT_TRUE(drel.read_until(c.picture, 20));
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("%s, %s: the first picture after %.0f ms\n", c.option,
                c.size.x_pixels ? "pixels known" : "pixels not known", ms);
    const std::string before = drel.output.substr(0, drel.output.find(c.picture));
    for (const std::string& q : c.asked) EXPECT_NE(before.find(q), std::string::npos) << q;
    for (const std::string& q : c.not_asked) {
      EXPECT_EQ(drel.output.find(q), std::string::npos) << q;
    }
    drel.type("q");
    EXPECT_EQ(drel.finish(), 0);
  }
}

}  // namespace
