// The real drel in its terminal front end showing pictures, inside an xterm that draws sixel (as
// a VT340) on an X server of the test's own: what the xterm window shows equals the headless
// front end's PNG of the same screen (scaled as the front end scales it), before and after keys
// typed into it, after the window was made larger and after a whole paper was answered and
// marked; the run ends as in the cell mode.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "render/picture.h"
#include "render/png.h"
#include "tests/drill/fixture_bank.h"
#include "tests/host/virtual_display.h"
#include "tests/host/window_capture.h"
#include "tests/support/drel_binary.h"
#include "tests/support/eventually.h"

namespace {

namespace fs = std::filesystem;
using window_test::VirtualDisplay;

// Sixel colours are whole percents: a channel comes back within 2 of its 0-255 value.
constexpr int kTolerance = 2;

using test_support::eventually;

// Empty when the top left of the text area is `frame` as a picture `width` pixels wide (8:5),
// scaled as the front end scales it, every channel within the tolerance; else where it first is
// not.
std::string compare(const std::vector<uint8_t>& rgb, int width, int height,
                    const render::Frame& frame, int picture_width, int tolerance = kTolerance) {
  const int picture_height = picture_width * render::kFrameHeight / render::kFrameWidth;
  if (width < picture_width || height < picture_height) {
    return "text area of " + std::to_string(width) + " x " + std::to_string(height);
  }
  render::Picture picture;
  render::scale_frame(frame, picture_width, picture_height, picture);
  for (int y = 0; y < picture_height; ++y) {
    for (int x = 0; x < picture_width; ++x) {
      const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
      const render::Rgb want = picture.pixel(x, y);
      if (std::abs(p[0] - want.r) > tolerance || std::abs(p[1] - want.g) > tolerance ||
          std::abs(p[2] - want.b) > tolerance) {
        return "pixel " + std::to_string(x) + "," + std::to_string(y) + " is " +
               std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]) +
               ", not " + std::to_string(want.r) + "," + std::to_string(want.g) + "," +
               std::to_string(want.b);
      }
    }
  }
  return "";
}

class SixelXterm : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { display_ = new VirtualDisplay(); }
  static void TearDownTestSuite() {
    delete display_;
    display_ = nullptr;
  }

  void SetUp() override {
    if (!display_->available()) GTEST_SKIP() << "Xvfb cannot be started here";
    for (const char* tool : {"xterm", "xdotool"}) {
      if (std::system(("command -v " + std::string(tool) + " >/dev/null 2>&1").c_str()) != 0) {
        GTEST_SKIP() << "no " << tool;
      }
    }
    dir_.write("Drel.txt", drill_test::BankBuilder().every_question('1').bytes());
  }
  // The terminal closes when drel ends; one that stays open is ended by TearDown.
  bool terminal_closed() {
    if (!eventually([&] { return waitpid(xterm_, nullptr, WNOHANG) == xterm_; })) return false;
    xterm_ = -1;
    return true;
  }
  void TearDown() override {
    if (xterm_ > 0) {
      kill(xterm_, SIGKILL);
      waitpid(xterm_, nullptr, 0);
    }
  }

  std::vector<std::string> program(std::vector<std::string> args) const {
    args.push_back("--program-dir=" + dir_.path().string());
    args.push_back("--clock=10:20:30");
    args.push_back("/Q1");
    return args;
  }

  std::vector<render::Frame> reference_frames(const std::string& keys) const {
    const std::string pattern = (dir_.path() / "reference%d.png").string();
    test_support::DrelRun run =
        test_support::run_drel(program({"--keys=" + keys, "--dump=/dev/null", "--png=" + pattern}));
    EXPECT_EQ(run.status, 3) << run.err;
    std::vector<render::Frame> frames;
    for (int n = 1;; ++n) {
      const fs::path path = dir_.path() / ("reference" + std::to_string(n) + ".png");
      if (!fs::exists(path)) break;
      render::Frame frame;
      std::string why;
      EXPECT_TRUE(render::read_png(path.string(), frame, &why)) << why;
      frames.push_back(std::move(frame));
    }
    return frames;
  }

  // xterm of 80 x 25 cells as a VT340 with `font` and no border inside its text area, running
  // drel with `options`, its window without a border; the shell after it writes drel's exit
  // status to a file.
  // mlterm of 80 x 26 cells without scrollbar or border (its default font of 16 pixels: cells
  // of 10 x 19), running drel with `options`, in Japanese settings when `wide` (ambiguous-width
  // characters two cells wide).
  void start_mlterm(const std::vector<std::string>& options, bool wide) {
    std::vector<std::string> argv = {"mlterm", "--sb=false", "--border=0", "-g", "80x26+0+0"};
    if (wide) argv.push_back("--ac=2");
    for (const std::string& a :
         {std::string("-e"), std::string("sh"), std::string("-c"),
          "\"$0\" \"$@\"; echo $? > '" + status_file().string() + "'", test_support::drel_path()}) {
      argv.push_back(a);
    }
    for (const std::string& a : program(options)) argv.push_back(a);
    spawn(argv);
  }

  // kitty of 80 x 26 cells without padding, drawn with software OpenGL, its log (standard error)
  // in log_file().
  void start_kitty(const std::vector<std::string>& options) {
    std::vector<std::string> argv = {"kitty",
                                     "--config",
                                     "NONE",
                                     "-o",
                                     "initial_window_width=80c",
                                     "-o",
                                     "initial_window_height=26c",
                                     "-o",
                                     "remember_window_size=no",
                                     "-o",
                                     "window_padding_width=0",
                                     "-o",
                                     "placement_strategy=top-left",
                                     "sh",
                                     "-c",
                                     "\"$0\" \"$@\"; echo $? > '" + status_file().string() + "'",
                                     test_support::drel_path()};
    for (const std::string& a : program(options)) argv.push_back(a);
    spawn(argv, log_file().string(), "LIBGL_ALWAYS_SOFTWARE");
  }

  fs::path log_file() const { return dir_.path() / "terminal.log"; }

  // Runs `argv` on the display, its standard error into `log` when given, with the variable
  // `set` (when given) set to 1.
  void spawn(std::vector<std::string> argv, const std::string& log = "",
             const char* set = nullptr) {
    xterm_ = fork();
    if (xterm_ == 0) {
      if (set) setenv(set, "1", 1);
      if (!log.empty()) {
        const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd >= 0) dup2(fd, 2);
      }
      setenv("DISPLAY", display_->name().c_str(), 1);
      std::vector<char*> args;
      for (std::string& a : argv) args.push_back(a.data());
      args.push_back(nullptr);
      execvp(args[0], args.data());
      _exit(127);
    }
  }

  void start_xterm(const std::string& font, const std::vector<std::string>& resources,
                   const std::vector<std::string>& options) {
    std::vector<std::string> argv = {"xterm",
                                     "-ti",
                                     "vt340",
                                     "-fn",
                                     font,
                                     "-b",
                                     "0",
                                     "-bw",
                                     "0",
                                     "+sb",
                                     "-geometry",
                                     "80x25+0+0",
                                     "-e",
                                     "sh",
                                     "-c",
                                     "\"$0\" \"$@\"; echo $? > '" + status_file().string() + "'",
                                     test_support::drel_path()};
    for (const std::string& r : resources) argv.insert(argv.begin() + 1, {"-xrm", r});
    for (const std::string& a : program(options)) argv.push_back(a);
    spawn(argv);
  }

  fs::path status_file() const { return dir_.path() / "status"; }

  std::string shows(unsigned long window, const render::Frame& frame, int picture_width,
                    int tolerance = kTolerance) const {
    std::vector<uint8_t> rgb;
    int width = 0, height = 0;
    if (!window_test::capture_window(display_->name(), window, rgb, width, height))
      return "no picture of the window";
    return compare(rgb, width, height, frame, picture_width, tolerance);
  }

  static VirtualDisplay* display_;
  drill_test::TempDir dir_;
  pid_t xterm_ = -1;
};

VirtualDisplay* SixelXterm::display_ = nullptr;

TEST_F(SixelXterm, ShowsTheRenderersFramesThroughAPaperAndAResize) {
  // The rest of the paper answered (2 and 1 in turn, moving on with n) and marked with a.
  std::string rest_typed, rest_script;
  for (int q = 3; q <= 24; ++q) {
    const char* answer = q % 2 ? "1" : "2";
    rest_typed += std::string(" n ") + answer;
    rest_script += std::string(",n,") + answer;
  }
  const std::vector<render::Frame> frames =
      reference_frames("dump,1,down,dump,right,dump" + rest_script + ",a,dump");
  ASSERT_EQ(frames.size(), 4u);
  struct Case {
    const char* graphics;
    const char* font;
    std::vector<std::string> resources;
    int first_width, width_after_resize;
  };
  for (const Case& c : std::vector<Case>{
           // xterm draws sixel images of up to 1000 x 1000 pixels unless told otherwise, and
           // says so.
           {"--graphics=sixel", "10x20", {}, 640, 640},
           {"--graphics=auto", "10x20", {"XTerm*maxGraphicSize: 2000x2000"}, 640, 1280},
           // 80 x 25 cells of 8 x 16 pixels: the sixel picture stays above the last row, scaled
           // down to 560 x 350.
           {"--graphics=sixel", "8x16", {}, 560, 640},
       }) {
    SCOPED_TRACE(std::string(c.graphics) + ", " + c.font);
    std::error_code ec;
    fs::remove(status_file(), ec);
    start_xterm(c.font, c.resources, {c.graphics});
    const unsigned long window = display_->find_window(xterm_, 20);
    ASSERT_NE(window, 0u);
    std::string last;
    EXPECT_TRUE(eventually([&] {
      return (last = shows(window, frames[0], c.first_width)).empty();
    })) << "first screen: "
        << last;
    // Answer 1 to question 1 and on to question 2; then its answer raised to 1 (the highlight
    // moves onto the answer).
    ASSERT_TRUE(display_->type_keys(window, "1 Down"));
    EXPECT_TRUE(eventually([&] {
      return (last = shows(window, frames[1], c.first_width)).empty();
    })) << "after 1 Down: "
        << last;
    ASSERT_TRUE(display_->type_keys(window, "Right"));
    EXPECT_TRUE(eventually([&] {
      return (last = shows(window, frames[2], c.first_width)).empty();
    })) << "after Right: "
        << last;
    // 1280 x 820 pixels: room for scale 2 above the last row, if the terminal draws images so
    // large.
    ASSERT_TRUE(display_->resize_window(window, 1280, 820));
    EXPECT_TRUE(eventually([&] {
      return (last = shows(window, frames[2], c.width_after_resize)).empty();
    })) << "after the resize: "
        << last;
    ASSERT_TRUE(display_->type_keys(window, rest_typed.substr(1) + " a"));
    EXPECT_TRUE(eventually([&] {
      return (last = shows(window, frames[3], c.width_after_resize)).empty();
    })) << "after the paper was marked: "
        << last;
    // Quitting ends the run as in the cell mode.
    ASSERT_TRUE(display_->type_keys(window, "q"));
    EXPECT_TRUE(
        eventually([&] { return fs::exists(status_file()) && fs::file_size(status_file()); }));
    std::ifstream status(status_file());
    std::string text;
    std::getline(status, text);
    EXPECT_EQ(text, "0");
    EXPECT_TRUE(terminal_closed());
  }
}

// mlterm draws sixel too: its window shows the headless front end's frames at scale 1 (cells of
// 10 x 19 pixels), before and after keys, with the Japanese setting of ambiguous-width characters
// as well; q ends the run with status 0.
TEST_F(SixelXterm, MltermShowsTheSameFrames) {
  if (std::system("command -v mlterm >/dev/null 2>&1") != 0) GTEST_SKIP() << "no mlterm";
  const std::vector<render::Frame> frames = reference_frames("dump,1,down,dump");
  ASSERT_EQ(frames.size(), 2u);
  for (const bool wide : {false, true}) {
    SCOPED_TRACE(wide ? "--ac=2" : "as it starts");
    std::error_code ec;
    fs::remove(status_file(), ec);
    start_mlterm({"--graphics=auto"}, wide);
    const unsigned long window = display_->find_window(xterm_, 20);
    ASSERT_NE(window, 0u);
    std::string last;
    EXPECT_TRUE(eventually([&] { return (last = shows(window, frames[0], 640)).empty(); }))
        << "first screen: " << last;
    ASSERT_TRUE(display_->type_keys(window, "1 Down"));
    EXPECT_TRUE(eventually([&] { return (last = shows(window, frames[1], 640)).empty(); }))
        << "after 1 Down: " << last;
    ASSERT_TRUE(display_->type_keys(window, "q"));
    EXPECT_TRUE(
        eventually([&] { return fs::exists(status_file()) && fs::file_size(status_file()); }));
    std::ifstream status(status_file());
    std::string text;
    std::getline(status, text);
    EXPECT_EQ(text, "0");
    ASSERT_TRUE(terminal_closed());
  }
}

// kitty (on software OpenGL) shows the same frames pixel for pixel through its graphics protocol,
// before and after keys, logs no error of the protocol, and q ends the run with status 0.
TEST_F(SixelXterm, KittyShowsTheSameFramesExactly) {
  if (std::system("command -v kitty >/dev/null 2>&1") != 0) GTEST_SKIP() << "no kitty";
  const std::vector<render::Frame> frames = reference_frames("dump,1,down,dump");
  ASSERT_EQ(frames.size(), 2u);
  std::error_code ec;
  fs::remove(status_file(), ec);
  start_kitty({"--graphics=auto"});
  const unsigned long window = display_->find_window(xterm_, 30);
  ASSERT_NE(window, 0u);
  std::string last;
  EXPECT_TRUE(eventually([&] { return (last = shows(window, frames[0], 640, 0)).empty(); }))
      << "first screen: " << last;
  ASSERT_TRUE(display_->type_keys(window, "1 Down"));
  EXPECT_TRUE(eventually([&] { return (last = shows(window, frames[1], 640, 0)).empty(); }))
      << "after 1 Down: " << last;
  ASSERT_TRUE(display_->type_keys(window, "q"));
  EXPECT_TRUE(
      eventually([&] { return fs::exists(status_file()) && fs::file_size(status_file()); }));
  std::ifstream status(status_file());
  std::string text;
  std::getline(status, text);
  EXPECT_EQ(text, "0");
  EXPECT_TRUE(terminal_closed());
  std::ifstream log(log_file());
  // kitty logs what it cannot parse ("[PARSE ERROR] CSI code S has unsupported ...").
  for (std::string line; std::getline(log, line);) {
    std::string lower = line;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(lower.find("error"), std::string::npos) << line;
  }
}

}  // namespace
