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
#include "host/terminal/picture_fit.h"
#include "host/terminal/pixel_area.h"
#include "host/terminal/reported_sizes.h"

namespace {

using host::Graphics;
using host::TerminalGraphics;

// 1 << 20 is 1,048,576. The last test pairs it with an ordinary 400 or 640, so that one side alone
// is out of bounds.
constexpr int kLargest = 1 << 20;

// A pty pair: the program's side in raw mode, as the session sets it; the terminal's side read by
// a thread that waits for the device attributes query and then sends `answer` (nothing at all
// when it is empty).
class FakeTerminal {
 public:
  // If the pty cannot be had, the constructor returns early with slave_ still -1 and no thread
  // started. A constructor cannot fail a gtest assertion for its caller, so the tests check
  // program_side() before they probe.
  FakeTerminal(std::string answer, bool byte_by_byte) : answer_(std::move(answer)) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
    // Raw mode must be set before the thread can write. In the default line mode the pty would
    // hold an answer back until a newline, which none of them has, and would echo it to the
    // terminal's side.
    termios t{};
    tcgetattr(slave_, &t);
    cfmakeraw(&t);
    tcsetattr(slave_, TCSANOW, &t);
    // The thread uses this object through `this`, so it must end before the members go; the
    // destructor joins it.
    thread_ = std::thread([this, byte_by_byte] {
      std::string seen;
      while (!done_) {
        pollfd p{master_, POLLIN, 0};
        // The short wait bounds how long the destructor's join can take: with nothing to read,
        // done_ is looked at again about every 20 ms.
        if (poll(&p, 1, 20) <= 0) continue;
        char buffer[256];
        const ssize_t n = read(master_, buffer, sizeof buffer);
        if (n <= 0) break;
        seen.append(buffer, static_cast<size_t>(n));
        // The search runs over everything read so far, so a query split between two reads is still
        // found. With an empty answer the loop goes on draining the queries and never writes.
        if (seen.find("\x1b[c") == std::string::npos || answer_.empty()) continue;
        // The step is one byte or the whole answer. The seven bytes of the VT100's "\x1b[?1;2c" go
        // out in seven writes, or in one.
        for (size_t i = 0; i < answer_.size(); i += byte_by_byte ? 1 : answer_.size()) {
          const size_t len = byte_by_byte ? 1 : answer_.size();
          if (write(master_, answer_.data() + i, len) < 0) break;
          // The pause gives the probe time to read between bytes, so that its parser meets
          // sequences cut at arbitrary places.
          if (byte_by_byte) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        queries = seen;
        // Makes the answer go out once. `seen` still holds the query, so without this any later
        // input would send the answer again.
        answer_.clear();
      }
    });
  }
  // The order matters: the flag ends the loop, the join waits for it, and only then are the
  // descriptors closed. Closed earlier, they would be polled or read by the running thread. After
  // a failed constructor there is no thread to join.
  ~FakeTerminal() {
    done_ = true;
    if (thread_.joinable()) thread_.join();
    if (slave_ >= 0) close(slave_);
    if (master_ >= 0) close(master_);
  }
  // Still owned by this object: callers use it for both reading and writing but must not close it.
  int program_side() const { return slave_; }
  std::string queries;

 private:
  // Set before the thread starts and touched by that thread alone afterwards, so it needs no lock.
  std::string answer_;
  int master_ = -1, slave_ = -1;
  // Written by the test's thread and read by the terminal's, hence atomic.
  std::atomic<bool> done_{false};
  std::thread thread_;
};

// One answer and what the probe must make of it. A size or register count of 0 means that the
// terminal gave no usable number.
struct ProbeCase {
  const char* name;
  std::string answer;
  bool answered, sixel, kitty;
  int registers, max_width, max_height, cell_width, cell_height, area_width, area_height;
  std::string typed;  // what was no answer
};

TEST(GraphicsProbe, ReadsTheAnswersOfAFakeTerminal) {
  // Size reports put the height first: "6;20;10t" is a cell 10 wide and 20 high, "4;500;800t" an
  // area 800 wide and 500 high. Sixel comes from a 4 among the device attributes, so in the last
  // case it stays true although both graphics queries failed and left zeros.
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
      // A new terminal for each case, since one sends its answer a single time.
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
      // The arrow key also starts with ESC [, yet it must come back as typed, in order, and not be
      // swallowed as an answer.
      EXPECT_EQ(typed, c.typed);
    }
  }
}

TEST(GraphicsProbe, ATerminalThatStaysSilentIsGivenUpOnAtTheTimeOut) {
  // The empty answer leaves the time-out as the only way for the probe to end.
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
  // No multiplexer and a known pixel size, so the missing answer is the sole reason for cells.
  EXPECT_EQ(host::choose_graphics(got, false, true), Graphics::cells);
}

// The table fixes the priorities: kitty wins over sixel, but not inside a multiplexer, where sixel
// is still taken. Without finished device attributes or a known pixel size the choice is cells,
// whatever else was answered.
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
  // An empty TMUX or STY counts as unset. With neither set, a TERM such as "screen.xterm-256color"
  // or "tmux-256color" is enough to tell.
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
  TerminalGraphics huge_cells, huge_area;
  huge_cells.cell_width = huge_cells.cell_height = 99999;
  huge_area.area_width = huge_area.area_height = 999999;
  struct Case {
    int columns, rows, x_pixels, y_pixels;
    TerminalGraphics answers;
    host::PixelArea want;
  };
  // Kernel pixels are kept whole and the cell is rounded down: 804 / 80 gives 10 and 504 / 25
  // gives 20. Without them, cells of 10 x 20 times 100 x 26 give 1000 x 520, and an area of that
  // size divides back to the same cell. A kernel size with one side 0 does not count, and no
  // columns or rows give an empty result.
  for (const Case& c : std::vector<Case>{
           {80, 25, 804, 504, cells, {804, 504, 10, 20}},
           {100, 26, 0, 0, cells, {1000, 520, 10, 20}},
           {100, 26, 0, 0, area, {1000, 520, 10, 20}},
           {100, 26, 0, 0, TerminalGraphics{}, {}},
           {0, 0, 800, 500, cells, {}},
           // Beyond what a screen holds: passed over as not said.
           {80, 25, 65535, 65535, cells, {800, 500, 10, 20}},
           {80, 25, 0, 0, huge_cells, {}},
           {80, 25, 0, 0, huge_area, {}},
           {80, 25, 800, 0, huge_cells, {}},
       }) {
    const host::PixelArea got =
        host::pixel_area(c.columns, c.rows, c.x_pixels, c.y_pixels, c.answers);
    EXPECT_EQ(got.width, c.want.width);
    EXPECT_EQ(got.height, c.want.height);
    EXPECT_EQ(got.cell_width, c.want.cell_width);
    EXPECT_EQ(got.cell_height, c.want.cell_height);
  }
}

// The probe's parser fed directly, at once and byte by byte: answers cut off, unterminated or too
// long to hold are dropped whole and never handed on as keys; a device attributes answer too long
// to hold still ends the wait.
TEST(GraphicsProbe, BrokenAndOverlongAnswersAreDroppedWhole) {
  // Lists 4, so sixel is true wherever this is read properly. Put after a broken answer, it shows
  // that the damage does not swallow the next sequence.
  const std::string da1 = "\x1b[?62;4c";
  // Grows to 200,002 bytes with its final 'c'. Although it is full of 4s, sixel is expected false:
  // the dropped parameters are not used, only the end of the answer is.
  std::string huge_da1 = "\x1b[?62";
  while (huge_da1.size() < 200000) huge_da1 += ";4";
  huge_da1 += 'c';
  struct Case {
    const char* name;
    std::string bytes;
    bool answered, kitty, sixel;
    std::string typed;
  };
  const Case cases[] = {
      {"kitty error without its ST", "\x1b_Gi=31;EINVAL:bad" + da1, true, false, true, ""},
      {"kitty OK without its ST", "\x1b_Gi=31;OK" + da1, true, false, true, ""},
      {"an unterminated DCS", "\x1bP1$r0m" + da1, true, false, true, ""},
      {"an OSC ended by BEL", "\x1b]11;rgb:0/0/0\x07" + da1, true, false, true, ""},
      {"a kitty error of 10000 bytes", "\x1b_Gi=31;E" + std::string(10000, 'x') + "\x1b\\" + da1,
       true, false, true, ""},
      {"a DCS never ended", "\x1bP" + std::string(10000, 'x'), false, false, false, ""},
      {"device attributes cut short", "\x1b[?62;4", false, false, false, ""},
      {"device attributes of 200 KB", huge_da1, true, false, false, ""},
      {"keys around the answers", "q\x1b_Gi=31;OK\x1b\\w" + da1 + "e", true, true, true, "qw"},
      {"an ESC alone at the end", "\x1b", false, false, false, "\x1b"},
  };
  for (bool byte_by_byte : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (byte_by_byte ? ", byte by byte" : ", at once"));
      host::GraphicsReplies replies;
      if (byte_by_byte) {
        // Views of a single byte force the parser to keep its state from one call to the next.
        for (char ch : c.bytes) replies.feed(std::string_view(&ch, 1));
      } else {
        replies.feed(c.bytes);
      }
      // Taken both before and after finish() and joined, so a lone ESC, which might still begin an
      // answer until the input is declared over, may come out at either point.
      std::string typed = replies.take_other();
      replies.finish();
      typed += replies.take_other();
      EXPECT_EQ(replies.result().answered, c.answered);
      EXPECT_EQ(replies.result().kitty, c.kitty);
      EXPECT_EQ(replies.result().sixel, c.sixel);
      // What came after the device attributes is the keyboard's (the probe stops reading there).
      EXPECT_EQ(typed.substr(0, c.typed.size()), c.typed);
      // The prefix check above passes for any text when no keys are expected. Comparing where the
      // first ESC stands catches a leaked sequence: nowhere in most cases, at 0 for the lone ESC.
      EXPECT_EQ(typed.find('\x1b'), c.typed.find('\x1b'));
    }
  }
}

// Sizes a terminal reports that no screen holds, or a largest sixel image too small for the
// screen, make pictures give way to cells with one line saying why; the picture drawn is never
// larger than the bound, whatever the area.
TEST(GraphicsProbe, SizesThatCannotBeRightFallBackToCells) {
  TerminalGraphics fine;
  fine.cell_width = 10;
  fine.cell_height = 20;
  fine.area_width = 800;
  fine.area_height = 500;
  fine.sixel_max_width = fine.sixel_max_height = 1000;
  // Changes a copy, so `fine` stays usable and each case differs from it just in the fields its
  // lambda sets.
  auto with = [&](auto change) {
    TerminalGraphics t = fine;
    change(t);
    return t;
  };
  struct Case {
    const char* name;
    TerminalGraphics answers;
    int x_pixels, y_pixels;
    Graphics graphics;
    const char* says;  // "" when the numbers are usable
  };
  // A size left out altogether (0 x 0) is no complaint, but a cell of 10 x 0 is. The mode asked
  // for decides what is checked: the 1 x 1 sixel limit is refused for sixel and ignored for kitty.
  const Case cases[] = {
      {"usable", fine, 804, 504, Graphics::sixel, ""},
      {"nothing said", TerminalGraphics{}, 0, 0, Graphics::kitty, ""},
      {"cells of 99999 pixels", with([](auto& t) { t.cell_width = t.cell_height = 99999; }), 0, 0,
       Graphics::kitty, "cells of 99999 x 99999 pixels"},
      {"a cell of no height", with([](auto& t) { t.cell_height = 0; }), 0, 0, Graphics::kitty,
       "cells of 10 x 0 pixels"},
      {"a text area of 999999 pixels", with([](auto& t) { t.area_width = t.area_height = 999999; }),
       0, 0, Graphics::sixel, "text area of 999999 x 999999 pixels"},
      {"a window of 65535 pixels", fine, 65535, 65535, Graphics::kitty,
       "window is 65535 x 65535 pixels"},
      {"sixel images of 999999 pixels",
       with([](auto& t) { t.sixel_max_width = t.sixel_max_height = 999999; }), 0, 0,
       Graphics::sixel, "at most 999999 x 999999 pixels"},
      {"sixel images of 1 x 1", with([](auto& t) { t.sixel_max_width = t.sixel_max_height = 1; }),
       0, 0, Graphics::sixel, "at most 1 x 1 pixels"},
      {"1 x 1 sixel images do not matter to kitty",
       with([](auto& t) { t.sixel_max_width = t.sixel_max_height = 1; }), 0, 0, Graphics::kitty,
       ""},
      {"cells are not checked", with([](auto& t) { t.cell_width = 99999; }), 65535, 65535,
       Graphics::cells, ""},
  };
  for (const Case& c : cases) {
    const std::string got = host::unusable_sizes(c.answers, c.x_pixels, c.y_pixels, c.graphics);
    // Needs its own branch with an exact comparison: searching for an empty string succeeds in any
    // message, so an unwanted complaint would pass.
    if (*c.says == 0) {
      EXPECT_EQ(got, "") << c.name;
    } else {
      EXPECT_NE(got.find(c.says), std::string::npos) << c.name << ": " << got;
      EXPECT_NE(got.find("drawn in cells"), std::string::npos) << c.name << ": " << got;
    }
  }
  // The first two pairs of this kind exceed the bounds on both sides or on the width alone, the
  // third on the height. The sides of the last multiply to 2^60, beyond a 32-bit int.
  for (const auto& [w, h] : std::vector<std::pair<int, int>>{
           {65535, 65535}, {kLargest, 400}, {640, kLargest}, {1 << 30, 1 << 30}}) {
    const host::PictureFit fit = host::fit_picture(w, h);
    EXPECT_LE(fit.width, host::kLargestPictureWidth);
    EXPECT_LE(fit.height, host::kLargestPictureHeight);
    // Bounding the size must not shrink the picture to nothing.
    EXPECT_GT(fit.width, 0);
  }
}

}  // namespace
