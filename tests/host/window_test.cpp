// The window front end of the real drel binary on an X server of the test's own: the pixels the
// window shows, keys typed into it, the key click on the speaker, the screenshot key, closing
// the window and signals; and the one line when there is no display at all.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <thread>
#include <tuple>
#include <vector>

#include "render/png.h"
#include "tests/drill/fixture_bank.h"
#include "tests/host/virtual_display.h"
#include "tests/support/drel_binary.h"
#include "tests/support/eventually.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using test_support::DrelProcess;
using test_support::DrelRun;
using test_support::run_drel;
using window_test::VirtualDisplay;

using test_support::eventually;

// Empty when `picture` (width x height) is `frame` with every pixel made a scale x scale
// square; else where they first differ.
std::string compare_scaled(const std::vector<uint8_t>& picture, int width, int height,
                           const render::Frame& frame, int scale) {
  if (width != render::kFrameWidth * scale || height != render::kFrameHeight * scale) {
    return "picture of " + std::to_string(width) + " x " + std::to_string(height);
  }
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint8_t* p = &picture[(static_cast<size_t>(y) * width + x) * 3];
      if (render::Rgb{p[0], p[1], p[2]} != frame.pixel(x / scale, y / scale)) {
        return "pixel " + std::to_string(x) + "," + std::to_string(y) + " differs";
      }
    }
  }
  return "";
}

// The source pixel that output pixel `out` of `size` shows when the picture of `source` pixels
// is enlarged by the whole `factor` and then smoothed to `size`; -1 where it blends two.
int sharp_source(int out, int size, int source, int factor) {
  const double p = (out + 0.5) * source * factor / size - 0.5;
  const int i = static_cast<int>(std::floor(p));
  if (p - i < 1e-9) return std::max(i, 0) / factor;
  const int lower = std::max(i, 0) / factor;
  const int upper = std::min(i + 1, source * factor - 1) / factor;
  return lower == upper ? lower : -1;
}

// Empty when `picture` (width x height) is `frame` scaled sharp bilinear with the factors: every
// pixel away from the seams is its source pixel's, and at least a third of all pixels are such.
std::string compare_sharp(const std::vector<uint8_t>& picture, int width, int height,
                          const render::Frame& frame, int factor_x, int factor_y) {
  size_t exact = 0;
  for (int y = 0; y < height; ++y) {
    const int sy = sharp_source(y, height, render::kFrameHeight, factor_y);
    if (sy < 0) continue;
    for (int x = 0; x < width; ++x) {
      const int sx = sharp_source(x, width, render::kFrameWidth, factor_x);
      if (sx < 0) continue;
      const uint8_t* p = &picture[(static_cast<size_t>(y) * width + x) * 3];
      const render::Rgb want = frame.pixel(sx, sy);
      if (std::abs(p[0] - want.r) > 2 || std::abs(p[1] - want.g) > 2 ||
          std::abs(p[2] - want.b) > 2) {
        return "pixel " + std::to_string(x) + "," + std::to_string(y) + " differs";
      }
      ++exact;
    }
  }
  if (exact * 3 < static_cast<size_t>(width) * height) return "mostly seams";
  return "";
}

// What the read-back file shows now compared with the frame; empty when equal.
std::string readback_against(const fs::path& path, const render::Frame& frame, int scale) {
  std::vector<uint8_t> picture;
  int width = 0, height = 0;
  std::string why;
  if (!render::read_png_rgb(path.string(), picture, width, height, &why)) return why;
  return compare_scaled(picture, width, height, frame, scale);
}

// In a sanitizer build: the X11 and D-Bus libraries that SDL loads keep a few allocations of their
// own to the end (also when no display answers), and SDL_Quit unloads them, so the leak checker
// can neither name nor suppress them. The front end's own code is leak-checked by the in-process
// tests.
std::string without_leak_check() {
  const char* asan = std::getenv("ASAN_OPTIONS");
  return std::string("ASAN_OPTIONS=") + (asan ? std::string(asan) + ":" : "") + "detect_leaks=0";
}

class WindowFrontend : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { display_ = new VirtualDisplay(); }
  static void TearDownTestSuite() {
    delete display_;
    display_ = nullptr;
  }

  void SetUp() override {
    if (!display_->available()) GTEST_SKIP() << "Xvfb cannot be started here";
    if (std::system("command -v xdotool >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xdotool";
    dir_.write("Drel.txt", drill_test::BankBuilder().every_question('1').bytes());
  }

  std::vector<std::string> program(const std::vector<std::string>& host_options) const {
    std::vector<std::string> args = host_options;
    args.push_back("--program-dir=" + dir_.path().string());
    args.push_back("--clock=10:20:30");
    args.push_back("/Q1");
    return args;
  }

  // The frames the headless front end draws at the dumps of the script.
  std::vector<render::Frame> reference_frames(const std::string& keys) const {
    const std::string pattern = (dir_.path() / "reference%d.png").string();
    DrelRun run = run_drel(program({"--keys=" + keys, "--dump=/dev/null", "--png=" + pattern}));
    EXPECT_EQ(run.status, 3) << run.err;
    std::vector<render::Frame> frames;
    for (int n = 1;; ++n) {
      fs::path path = dir_.path() / ("reference" + std::to_string(n) + ".png");
      if (!fs::exists(path)) break;
      render::Frame frame;
      std::string why;
      EXPECT_TRUE(render::read_png(path.string(), frame, &why)) << why;
      frames.push_back(std::move(frame));
    }
    return frames;
  }

  std::unique_ptr<DrelProcess> start_window(const std::vector<std::string>& host_options,
                                            std::vector<std::string> env = {},
                                            const std::string& cwd = "") const {
    env.push_back("DISPLAY=" + display_->name());
    env.push_back("SDL_VIDEODRIVER=x11");
    env.push_back(without_leak_check());
    if (std::none_of(env.begin(), env.end(),
                     [](const std::string& e) { return e.rfind("SDL_AUDIODRIVER=", 0) == 0; })) {
      env.push_back("SDL_AUDIODRIVER=dummy");
    }
    std::vector<std::string> options = host_options;
    options.insert(options.begin(), "--frontend=window");
    return std::make_unique<DrelProcess>(program(options), env, cwd);
  }

  static VirtualDisplay* display_;
  drill_test::TempDir dir_;
};

VirtualDisplay* WindowFrontend::display_ = nullptr;

TEST_F(WindowFrontend, ShowsTheRenderersFramePixelForPixelAtTheScaleAsKeysAreTyped) {
  std::vector<render::Frame> frames = reference_frames("dump,1,down,dump");
  ASSERT_EQ(frames.size(), 2u);
  for (int scale : {2, 1}) {
    SCOPED_TRACE("scale " + std::to_string(scale));
    const fs::path readback = dir_.path() / ("readback" + std::to_string(scale) + ".png");
    auto drel = start_window({"--scale=" + std::to_string(scale)},
                             {"DREL_WINDOW_READBACK=" + readback.string()});
    unsigned long window = display_->find_window(drel->pid(), 20);
    ASSERT_NE(window, 0u) << drel->finish().err;
    std::string last;
    EXPECT_TRUE(eventually([&] {
      return (last = readback_against(readback, frames[0], scale)).empty();
    })) << "first screen: "
        << last;
    // Answer 1 to question 1, then on to question 2.
    ASSERT_TRUE(display_->type_keys(window, "1 Down"));
    EXPECT_TRUE(eventually([&] {
      return (last = readback_against(readback, frames[1], scale)).empty();
    })) << "after the keys: "
        << last;
    if (scale == 2) {
      // A window resized keeps the largest whole scale that fits, the rest letterboxed.
      for (auto [width, height, fits] : {std::tuple{1500, 900, 2}, std::tuple{1000, 700, 1}}) {
        ASSERT_TRUE(display_->resize_window(window, width, height));
        const int fitting_scale = fits;  // clang 14 cannot capture a structured binding
        EXPECT_TRUE(eventually([&] {
          return (last = readback_against(readback, frames[1], fitting_scale)).empty();
        })) << width
            << " x " << height << ": " << last;
      }
    }
    // Closing the window ends the run as a hang-up ends a terminal's.
    ASSERT_TRUE(display_->close_window(window));
    DrelRun run = drel->finish();
    EXPECT_EQ(run.status, 129);
    EXPECT_EQ(run.err, "");
  }
}

// The window keeps the user's record by default: a marked paper is one line of
// $XDG_STATE_HOME/drel/history.jsonl, written when the program next waits, before the window
// closes.
TEST_F(WindowFrontend, AMarkedPaperGoesIntoTheUsersRecord) {
  drill_test::TempDir state;
  const fs::path history = state.path() / "drel" / "history.jsonl";
  auto drel = start_window({}, {"XDG_STATE_HOME=" + state.path().string()});
  unsigned long window = display_->find_window(drel->pid(), 20);
  ASSERT_NE(window, 0u) << drel->finish().err;
  ASSERT_TRUE(display_->type_keys(window, "1 a"));
  EXPECT_TRUE(eventually([&] { return fs::exists(history) && fs::file_size(history) > 0; }));
  ASSERT_TRUE(display_->type_keys(window, "q"));
  DrelRun run = drel->finish();
  EXPECT_EQ(run.status, 0) << run.err;
  const std::string text = state.read("drel/history.jsonl");
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
  EXPECT_NE(text.find("\"frontend\":\"window\""), std::string::npos) << text;
  EXPECT_NE(text.find("\"mode\":1"), std::string::npos) << text;
}

// A number of /proc/PID/status ("VmHWM", in kB; "Threads"), or -1.
long process_status(pid_t pid, const std::string& field) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
  }
  return -1;
}

// The window draws with SDL's software renderer: on a display without a GPU (Xvfb) no OpenGL
// over a software rasteriser, its libraries and threads, and the same pixels.
TEST_F(WindowFrontend, SmallOnADisplayWithoutAGpuAndThePictureTheSame) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer's shadow memory is no measure of the window's";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  GTEST_SKIP() << "the address sanitizer's shadow memory is no measure of the window's";
#endif
#endif
  std::vector<render::Frame> frames = reference_frames("dump");
  ASSERT_EQ(frames.size(), 1u);
  const fs::path readback = dir_.path() / "readback_small.png";
  auto drel = start_window({"--scale=2"}, {"DREL_WINDOW_READBACK=" + readback.string()});
  unsigned long window = display_->find_window(drel->pid(), 20);
  ASSERT_NE(window, 0u) << drel->finish().err;
  std::string last;
  EXPECT_TRUE(eventually([&] { return (last = readback_against(readback, frames[0], 2)).empty(); }))
      << last;
  const long peak_kb = process_status(drel->pid(), "VmHWM");
  const long threads = process_status(drel->pid(), "Threads");
  std::printf("the window: peak memory %ld kB, %ld threads\n", peak_kb, threads);
  EXPECT_GT(peak_kb, 0);
  EXPECT_LT(peak_kb, 30 * 1024);
  EXPECT_LE(threads, 4);
  ASSERT_TRUE(display_->close_window(window));
  EXPECT_EQ(drel->finish().status, 129);
}

TEST_F(WindowFrontend, MonitorShapeAndSmoothScaleFillTheWindowSharpBilinear) {
  std::vector<render::Frame> frames = reference_frames("dump");
  ASSERT_EQ(frames.size(), 1u);
  struct ShapeCase {
    std::vector<std::string> options;
    int resize_width, resize_height;  // 0: as opened
    int width, height, factor_x, factor_y;
  };
  const ShapeCase cases[] = {
      // 640 x 400 at 4:3 and scale 2: 1280 x 960, the rows 2.4 times as tall.
      {{"--aspect=4:3", "--scale=2"}, 0, 0, 1280, 960, 2, 3},
      // Resized to no whole multiple: the largest 16:10 rectangle, not the scale that fits.
      {{"--smooth", "--scale=1"}, 1500, 900, 1440, 900, 3, 3},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.options[0]);
    const fs::path readback = dir_.path() / "readback_shape.png";
    fs::remove(readback);
    auto drel = start_window(c.options, {"DREL_WINDOW_READBACK=" + readback.string()});
    unsigned long window = display_->find_window(drel->pid(), 20);
    ASSERT_NE(window, 0u) << drel->finish().err;
    if (c.resize_width) {
      // As a person does: once the window shows the picture.
      ASSERT_TRUE(eventually([&] { return fs::exists(readback); }));
      ASSERT_TRUE(display_->resize_window(window, c.resize_width, c.resize_height));
    }
    std::string last;
    EXPECT_TRUE(eventually([&] {
      std::vector<uint8_t> picture;
      int width = 0, height = 0;
      if (!render::read_png_rgb(readback.string(), picture, width, height, &last)) return false;
      if (width != c.width || height != c.height) {
        last = "picture of " + std::to_string(width) + " x " + std::to_string(height);
        return false;
      }
      return (last = compare_sharp(picture, width, height, frames[0], c.factor_x, c.factor_y))
          .empty();
    })) << last;
    ASSERT_TRUE(display_->close_window(window));
    EXPECT_EQ(drel->finish().status, 129);
  }
}

TEST_F(WindowFrontend, KeyClickIsATwoKilohertzToneAsLongAsTheEmulatedDelay) {
  dir_.write("ZT.def", "B+\r\n");
  const fs::path audio = dir_.path() / "audio.raw";
  auto drel = start_window({}, {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + audio.string()});
  unsigned long window = display_->find_window(drel->pid(), 20);
  ASSERT_NE(window, 0u) << drel->finish().err;
  ASSERT_TRUE(display_->type_keys(window, "1"));

  // Mono 16-bit samples at 48 kHz: silence, the click, silence again.
  std::vector<int16_t> samples;
  size_t start = 0, end = 0;
  auto click_done = [&] {
    std::ifstream in(audio, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    samples.assign(bytes.size() / 2, 0);
    if (!samples.empty()) std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    start = 0;
    while (start < samples.size() && samples[start] == 0) ++start;
    end = start;
    size_t quiet = 0;
    for (size_t i = start; i < samples.size() && quiet < 4800; ++i) {
      quiet = samples[i] == 0 ? quiet + 1 : 0;
      if (samples[i] != 0) end = i + 1;
    }
    return start < samples.size() && samples.size() - end >= 4800;
  };
  ASSERT_TRUE(eventually(click_done)) << samples.size() << " samples";
  int crossings = 0;
  for (size_t i = start + 1; i < end; ++i) {
    if ((samples[i - 1] < 0) != (samples[i] < 0)) ++crossings;
  }
  const double seconds = static_cast<double>(end - start) / 48000;
  // The click: 40960 delay-loop iterations of 17 clocks at 8 MHz, 87 ms.
  EXPECT_NEAR(seconds, 0.08704, 0.001);
  EXPECT_NEAR(crossings / 2.0 / seconds, 2000, 20);

  kill(drel->pid(), SIGTERM);
  EXPECT_EQ(drel->finish().status, 128 + SIGTERM);
}

TEST_F(WindowFrontend, F12SavesTheScreenInTheCurrentFolderAndSaysSoInTheTitle) {
  std::vector<render::Frame> frames = reference_frames("dump");
  ASSERT_EQ(frames.size(), 1u);
  const fs::path shots = dir_.path() / "shots";
  fs::create_directories(shots);
  const fs::path readback = dir_.path() / "readback.png";
  auto drel = start_window({}, {"DREL_WINDOW_READBACK=" + readback.string()}, shots.string());
  unsigned long window = display_->find_window(drel->pid(), 20);
  ASSERT_NE(window, 0u) << drel->finish().err;
  ASSERT_TRUE(eventually([&] { return readback_against(readback, frames[0], 2).empty(); }));
  ASSERT_TRUE(display_->type_keys(window, "F12"));

  std::vector<fs::path> files;
  auto saved = [&] {
    files.clear();
    for (const auto& entry : fs::directory_iterator(shots)) files.push_back(entry.path());
    return files.size() == 1 && files[0].extension() == ".png";
  };
  ASSERT_TRUE(eventually(saved));
  const std::string name = files[0].filename().string();
  // drel-YYYYMMDD-HHMMSS.png
  EXPECT_EQ(name.size(), 24u) << name;
  EXPECT_EQ(name.rfind("drel-", 0), 0u) << name;
  std::string title;
  EXPECT_TRUE(eventually([&] {
    return (title = display_->window_name(window)) == "Drel - saved " + name;
  })) << title;
  render::Frame shot;
  std::string why;
  ASSERT_TRUE(render::read_png(files[0].string(), shot, &why)) << why;
  EXPECT_TRUE(shot.rgb == frames[0].rgb);

  ASSERT_TRUE(display_->close_window(window));
  EXPECT_EQ(drel->finish().status, 129);
}

TEST_F(WindowFrontend, SignalsEndTheRunWith128AndTheSignalAndNoSoundIsNoError) {
  for (int signal : {SIGINT, SIGTERM}) {
    // The first run finds no sound device at all.
    auto drel = start_window(
        {}, {signal == SIGINT ? "SDL_AUDIODRIVER=no_such_driver" : "SDL_AUDIODRIVER=dummy"});
    ASSERT_NE(display_->find_window(drel->pid(), 20), 0u) << drel->finish().err;
    kill(drel->pid(), signal);
    DrelRun run = drel->finish();
    EXPECT_EQ(run.status, 128 + signal);
    EXPECT_EQ(run.err, "");
  }
}

TEST_F(WindowFrontend, TheWindowsIconIsDrelsOwnPicture) {
  auto drel = start_window({});
  unsigned long window = display_->find_window(drel->pid(), 20);
  ASSERT_NE(window, 0u) << drel->finish().err;
  VirtualDisplay::Icon icon;
  ASSERT_TRUE(eventually([&] { return !(icon = display_->window_icon(window)).argb.empty(); }));
  std::vector<uint8_t> picture;
  int width = 0, height = 0;
  std::string why;
  ASSERT_TRUE(render::read_png_rgb(DREL_SOURCE_DIR "/share/desktop/icons/64x64/drel.png", picture,
                                   width, height, &why))
      << why;
  ASSERT_EQ(icon.width, width);
  ASSERT_EQ(icon.height, height);
  // The corners are clear; every opaque pixel is the picture's.
  EXPECT_EQ(icon.argb[0] >> 24, 0u);
  int opaque = 0;
  for (size_t i = 0; i < icon.argb.size(); ++i) {
    const uint32_t p = icon.argb[i];
    if (p >> 24 != 0xff) continue;
    ++opaque;
    const render::Rgb rgb{static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8),
                          static_cast<uint8_t>(p)};
    ASSERT_EQ(rgb, (render::Rgb{picture[i * 3], picture[i * 3 + 1], picture[i * 3 + 2]}))
        << "pixel " << i % static_cast<size_t>(width) << "," << i / static_cast<size_t>(width);
  }
  EXPECT_GT(opaque, width * height / 2);
  ASSERT_TRUE(display_->close_window(window));
  const DrelRun run = drel->finish();
  EXPECT_EQ(run.status, 129) << run.err;
}

TEST(WindowWithoutDisplay, SaysSoInOneLineWithStatus4) {
  // No DISPLAY at all, and one that names no server.
  for (const char* display : {"DISPLAY", "DISPLAY=:64999"}) {
    DrelRun run = run_drel({"--frontend=window"},
                           {display, "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", without_leak_check()});
    EXPECT_EQ(run.status, 4) << display;
    EXPECT_EQ(run.err.rfind("drel: cannot open a window: ", 0), 0u) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    EXPECT_EQ(run.out, "");
  }
}

TEST(WindowModule, IsLoadedWithSdlWhenTheWindowIsAskedFor) {
  DrelRun run = run_drel({"--frontend=window"}, {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER",
                                                 "LD_DEBUG=libs", without_leak_check()});
  EXPECT_EQ(run.status, 4);
  EXPECT_NE(run.err.find("libdrel-window.so"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("libSDL2"), std::string::npos) << run.err;
}

// A module cut short (once a SIGBUS as the loader touched its missing pages) or made by another
// build: drel says so in one line with status 4, before it maps or calls anything of it.
TEST(WindowModule, ACutOrForeignModuleIsRefusedInOneLine) {
  test_support::TempFolder dir;
  const fs::path bin = dir.path() / "bin";
  fs::create_directories(bin);
  fs::copy_file(test_support::drel_path(), bin / "drel");
  const fs::path module = (bin / DREL_WINDOW_MODULE_FROM_BIN).lexically_normal();
  fs::create_directories(module.parent_path());
  std::ifstream in(DREL_WINDOW_MODULE_FILE, std::ios::binary);
  const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(whole.size(), 20000u);
  std::string foreign = whole;
  const size_t mark = foreign.find("drel-window-identity=");
  ASSERT_NE(mark, std::string::npos);
  foreign[mark + 21] = foreign[mark + 21] == '0' ? '1' : '0';
  struct Case {
    std::string bytes, says;
  };
  const Case cases[] = {
      {whole.substr(0, 1000), "cannot be used: it is cut short"},
      {whole.substr(0, 20000), "cannot be used: it is cut short"},
      {whole.substr(0, whole.size() - 1), "cannot be used: it is cut short"},
      {foreign, "cannot be used: it was made by another build of drel"},
      {"not a module", "cannot be used: it is cut short"},
      // The whole module is loaded: its own message, of the display it lacks.
      {whole, "no display"},
  };
  for (const Case& c : cases) {
    std::ofstream(module, std::ios::binary | std::ios::trunc) << c.bytes;
    test_support::ChildSetup setup;
    setup.program = (bin / "drel").string();
    const DrelRun run =
        run_drel({"--frontend=window", "--program-dir=" DREL_SOURCE_DIR "/data"},
                 {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", without_leak_check()}, setup);
    EXPECT_EQ(run.status, 4) << c.says << ": " << run.err;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  }
}

}  // namespace
