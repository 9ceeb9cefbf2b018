// Asking a terminal about pictures: a fake terminal on the other side of a pty answers as
// terminals of several kinds do, byte by byte or all at once, or stays silent; and what `auto`
// makes of the answers.
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "host/terminal/graphics_mode.h"
#include "host/terminal/graphics_probe.h"
#include "host/terminal/pixel_area.h"

namespace {

using host::Graphics;
using host::TerminalGraphics;

// A pty pair: the program's side in raw mode, as the session sets it; the terminal's side read by
// a thread that waits for the device attributes query and then sends `answer` (nothing at all
// when it is empty).
class FakeTerminal {
 public:
  // Opens the pair and sets the program's side up before the thread starts, so the thread finds
  // its descriptors ready. If no pty can be had it returns early: no thread runs and slave_ stays
  // -1, which the tests check through program_side() before they probe.
  FakeTerminal(std::string answer, bool byte_by_byte) : answer_(std::move(answer)) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
    // Without raw mode the line discipline would hold the answer back until a newline, which none
    // of the answers has, and would echo it to the terminal's side.
    termios t{};
    tcgetattr(slave_, &t);
    cfmakeraw(&t);
    tcsetattr(slave_, TCSANOW, &t);
    thread_ = std::thread([this, byte_by_byte] {
      std::string seen;
      while (!done_) {
        // A bounded wait instead of a blocking read: the loop looks at done_ at least every 20 ms
        // or so, so the join in the destructor ends even when the program writes nothing more.
        pollfd p{master_, POLLIN, 0};
        if (poll(&p, 1, 20) <= 0) continue;
        char buffer[256];
        const ssize_t n = read(master_, buffer, sizeof buffer);
        if (n <= 0) break;
        seen.append(buffer, static_cast<size_t>(n));
        // The search runs over all bytes seen so far, so a query split between two reads is still
        // found. An empty answer_ keeps the thread draining the pty without a reply, both for a
        // silent terminal and after the answer has gone out, since it is cleared below and so sent
        // once.
        if (seen.find("\x1b[c") == std::string::npos || answer_.empty()) continue;
        // All at once, the step is the whole length and the loop runs a single time; the length is
        // not 0 here, or the loop would never end.
        for (size_t i = 0; i < answer_.size(); i += byte_by_byte ? 1 : answer_.size()) {
          const size_t len = byte_by_byte ? 1 : answer_.size();
          if (write(master_, answer_.data() + i, len) < 0) break;
          // The pause makes it likely that the reader wakes up to half a sequence and has to keep
          // it until the rest arrives.
          if (byte_by_byte) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        queries = seen;
        answer_.clear();
      }
    });
  }
  // The thread must be joined before the descriptors are closed, or it could poll and read a
  // number that already belongs to another file.
  ~FakeTerminal() {
    done_ = true;
    if (thread_.joinable()) thread_.join();
    if (slave_ >= 0) close(slave_);
    if (master_ >= 0) close(master_);
  }
  int program_side() const { return slave_; }
  std::string queries;

 private:
  std::string answer_;
  int master_ = -1, slave_ = -1;
  // Atomic because the destructor sets it while the terminal's thread reads it.
  std::atomic<bool> done_{false};
  std::thread thread_;
};

// The rows fill these fields by position, sizes as width before height. A 0 is expected wherever
// the terminal gave no usable figure.
struct ProbeCase {
  const char* name;
  std::string answer;
  bool answered, sixel, kitty;
  int registers, max_width, max_height, cell_width, cell_height, area_width, area_height;
  std::string typed;  // what was no answer
};

TEST(GraphicsProbe, ReadsTheAnswersOfAFakeTerminal) {
  // Each answer ends with the device attributes reply, where attribute 4 means sixel. Size reports
  // give the height first: in the first row 6;20;10 becomes a cell 10 wide and 20 high, and
  // 4;500;800 an area of 800 x 500. A refused kitty query or a failed graphics query leaves its
  // own fields unset but still counts as answered.
  const std::vector<ProbeCase> cases = {
      {"xterm as a VT340",
       "\x1b[?1;0;16S\x1b[?2;0;1000;1000S\x1b[6;20;10t\x1b[4;500;800t\x1b[?63;1;2;4;6;9;15;22c",
       true, true, false, 16, 1000, 1000, 10, 20, 800, 500, ""},
      {"kitty", "\x1b_Gi=31;OK\x1b\\\x1b[6;16;8t\x1b[4;800;1280t\x1b[?62;c", true, false, true, 0,
       0, 0, 8, 16, 1280, 800, ""},
      {"kitty refusing the query's image", "\x1b_Gi=31;EINVAL:bad\x1b\\\x1b[?62;c", true, false,
       false, 0, 0, 0, 0, 0, 0, 0, ""},
      {"a VT100 that knows nothing of pictures", "\x1b[?1;2c", true, false, false, 0, 0, 0, 0, 0, 0,
       0, ""},
      {"keys typed while it answers are kept", "1\x1b[B\x1b[?62;4c", true, true, false, 0, 0, 0, 0,
       0, 0, 0, "1\x1b[B"},
      {"graphics queries that failed", "\x1b[?1;3;0S\x1b[?2;3;0S\x1b[?62;4c", true, true, false, 0,
       0, 0, 0, 0, 0, 0, ""},
  };
  for (bool byte_by_byte : {false, true}) {
    for (const ProbeCase& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (byte_by_byte ? ", byte by byte" : ", at once"));
      // A new terminal for each run, as one answers only once.
      FakeTerminal terminal(c.answer, byte_by_byte);
      ASSERT_GE(terminal.program_side(), 0);
      std::string typed;
      const TerminalGraphics got =
          host::probe_graphics(terminal.program_side(), terminal.program_side(), 5000, typed);
      EXPECT_EQ(got.answered, c.answered);
      EXPECT_EQ(got.sixel, c.sixel);
      EXPECT_EQ(got.kitty, c.kitty);
      EXPECT_EQ(got.registers, c.registers);
      EXPECT_EQ(got.sixel_max_width, c.max_width);
      EXPECT_EQ(got.sixel_max_height, c.max_height);
      EXPECT_EQ(got.cell_width, c.cell_width);
      EXPECT_EQ(got.cell_height, c.cell_height);
      EXPECT_EQ(got.area_width, c.area_width);
      EXPECT_EQ(got.area_height, c.area_height);
      // Keys that arrive among the answers must come back whole and in order, even an arrow key,
      // which begins with ESC [ as the reports do.
      EXPECT_EQ(typed, c.typed);
    }
  }
}

TEST(GraphicsProbe, ATerminalThatStaysSilentIsGivenUpOnAtTheTimeOut) {
  FakeTerminal terminal("", false);
  ASSERT_GE(terminal.program_side(), 0);
  std::string typed;
  const auto start = std::chrono::steady_clock::now();
  const TerminalGraphics got =
      host::probe_graphics(terminal.program_side(), terminal.program_side(), 200, typed);
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_FALSE(got.answered);
  EXPECT_FALSE(got.sixel || got.kitty);
  // Not a timing test: only that the wait ended, long after the time-out would be a hang.
  EXPECT_LT(waited, std::chrono::seconds(10));
  // No multiplexer and a known pixel size, so the missing answer alone decides for cells.
  EXPECT_EQ(host::choose_graphics(got, false, true), Graphics::cells);
}

TEST(GraphicsProbe, AutoChoosesWhatTheAnswersAllow) {
  TerminalGraphics sixel, kitty, both, neither, silent;
  sixel.answered = kitty.answered = both.answered = neither.answered = true;
  sixel.sixel = both.sixel = true;
  kitty.kitty = both.kitty = true;
  silent.kitty = true;  // an answer to the kitty query, but no device attributes after it
  struct Case {
    const char* name;
    TerminalGraphics answers;
    bool multiplexer, pixels_known;
    Graphics want;
  };
  // The rows with both protocols show the order of choice: kitty comes first when the terminal is
  // reached directly, but a multiplexer rules it out and leaves sixel. An unknown pixel size gives
  // cells whatever the terminal can draw.
  for (const Case& c : std::vector<Case>{
           {"sixel", sixel, false, true, Graphics::sixel},
           {"kitty", kitty, false, true, Graphics::kitty},
           {"both: kitty", both, false, true, Graphics::kitty},
           {"neither", neither, false, true, Graphics::cells},
           {"attributes never came", silent, false, true, Graphics::cells},
           {"pixel size unknown", both, false, false, Graphics::cells},
           {"tmux drawing sixel itself", sixel, true, true, Graphics::sixel},
           {"kitty through a multiplexer", kitty, true, true, Graphics::cells},
           {"both through a multiplexer: its sixel", both, true, true, Graphics::sixel},
       }) {
    EXPECT_EQ(host::choose_graphics(c.answers, c.multiplexer, c.pixels_known), c.want) << c.name;
  }
  struct Env {
    const char *tmux, *sty, *term;
    bool inside;
  };
  // A variable that is set but empty counts as unset. With both unset, a TERM beginning with
  // screen or tmux is enough. The message below prints term, so no row may leave it null.
  for (const Env& e : std::vector<Env>{{nullptr, nullptr, "xterm-256color", false},
                                       {"", "", "xterm", false},
                                       {"/tmp/tmux-0/default,1,0", nullptr, "xterm", true},
                                       {nullptr, "1234.pts-0.host", "xterm", true},
                                       {nullptr, nullptr, "screen.xterm-256color", true},
                                       {nullptr, nullptr, "tmux-256color", true}}) {
    EXPECT_EQ(host::inside_multiplexer(e.tmux, e.sty, e.term), e.inside) << e.term;
  }
}

TEST(PixelArea, TheKernelsSizeElseTheAnswersTimesTheCells) {
  TerminalGraphics cells, area;
  cells.cell_width = 10;
  cells.cell_height = 20;
  area.area_width = 1000;
  area.area_height = 520;
  struct Case {
    int columns, rows, x_pixels, y_pixels;
    TerminalGraphics answers;
    host::PixelArea want;
  };
  // First row: 804 / 80 and 504 / 25 round down to cells of 10 x 20, while the area keeps its odd
  // pixels. With no kernel size, 100 x 10 by 26 x 20 gives 1000 x 520, and an answered area is
  // divided the other way to get the cell. The last row has no columns or rows to divide by and
  // must yield the empty area.
  for (const Case& c : std::vector<Case>{
           {80, 25, 804, 504, cells, {804, 504, 10, 20}},
           {100, 26, 0, 0, cells, {1000, 520, 10, 20}},
           {100, 26, 0, 0, area, {1000, 520, 10, 20}},
           {100, 26, 0, 0, TerminalGraphics{}, {}},
           {0, 0, 800, 500, cells, {}},
       }) {
    const host::PixelArea got =
        host::pixel_area(c.columns, c.rows, c.x_pixels, c.y_pixels, c.answers);
    EXPECT_EQ(got.width, c.want.width);
    EXPECT_EQ(got.height, c.want.height);
    EXPECT_EQ(got.cell_width, c.want.cell_width);
    EXPECT_EQ(got.cell_height, c.want.cell_height);
  }
}

}  // namespace
