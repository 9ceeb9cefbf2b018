// Pictures smaller than the screen keep every stroke: the sample bank's screens (every question of
// practice set 1, and the marked paper) drawn by the picture writer at 560 x 350 and 480 x 300,
// as sixel and as kitty, decoded back (by the tests' own decoders, and by libsixel's sixel2png
// where it is installed), show every pixel of ink of the frame as ink in its place.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "host/program/program.h"
#include "host/terminal/picture_writer.h"
#include "machine/machine.h"
#include "render/frame.h"
#include "render/png.h"
#include "tests/host/picture_decoders.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr uint16_t kNext = 0x2E6E, kMark = 0x1D61, kAnswer2 = 0x0232;

// The frames the drill shows before each key and after the last.
class FrameRecorder : public machine::HostHooks {
 public:
  explicit FrameRecorder(std::vector<uint16_t> keys) : keys_(std::move(keys)) {}
  void idle(machine::Machine& m) override {
    auto snapshot = std::make_unique<machine::DisplaySnapshot>();
    m.snapshot(*snapshot);
    frames.emplace_back();
    render::render_frame(*snapshot, frames.back());
    if (next_ == keys_.size()) m.stop(0);
    m.push_key(keys_[next_++]);
  }
  std::vector<render::Frame> frames;

 private:
  std::vector<uint16_t> keys_;
  size_t next_ = 0;
};

// Practice set 1 of the sample bank: each question in turn, question 24 answered 2, then marked.
std::vector<render::Frame> sample_frames() {
  std::vector<uint16_t> keys(23, kNext);
  keys.push_back(kAnswer2);
  keys.push_back(kMark);
  machine::MachineConfig config;
  config.program_dir = DREL_SOURCE_DATA_DIR;
  config.fixed_clock = machine::TimeOfDay{10, 20, 30, 0};
  machine::Machine m(config);
  FrameRecorder recorder(std::move(keys));
  m.set_host(&recorder);
  m.run([] { host::start_program(); }, {"/Q1"});
  return recorder.frames;
}

// The commonest colour of the frame's 8 x 16 block around (x, y).
render::Rgb block_background(const render::Frame& frame, int x, int y) {
  const int bx = x / 8 * 8, by = y / 16 * 16;
  std::vector<std::pair<render::Rgb, int>> counts;
  for (int yy = by; yy < by + 16; ++yy) {
    for (int xx = bx; xx < bx + 8; ++xx) {
      const render::Rgb c = frame.pixel(xx, yy);
      size_t i = 0;
      while (i < counts.size() && !(counts[i].first == c)) ++i;
      if (i == counts.size()) counts.push_back({c, 0});
      ++counts[i].second;
    }
  }
  size_t best = 0;
  for (size_t i = 1; i < counts.size(); ++i) {
    if (counts[i].second > counts[best].second) best = i;
  }
  return counts[best].first;
}

bool near(const uint8_t* p, render::Rgb c, int tolerance) {
  return std::abs(p[0] - c.r) <= tolerance && std::abs(p[1] - c.g) <= tolerance &&
         std::abs(p[2] - c.b) <= tolerance;
}

// How many pixels of ink of `frame` (a colour other than its block's background) show as that
// background in `rgb`, a picture of width x height (channels within `tolerance`), with the
// first one in `first`.
int lost_ink(const render::Frame& frame, const std::vector<uint8_t>& rgb, int width, int height,
             int tolerance, std::string& first) {
  int lost = 0;
  for (int by = 0; by < render::kFrameHeight; by += 16) {
    for (int bx = 0; bx < render::kFrameWidth; bx += 8) {
      const render::Rgb back = block_background(frame, bx, by);
      for (int y = by; y < by + 16; ++y) {
        for (int x = bx; x < bx + 8; ++x) {
          if (frame.pixel(x, y) == back) continue;
          const int px = x * width / render::kFrameWidth, py = y * height / render::kFrameHeight;
          if (!near(&rgb[(static_cast<size_t>(py) * width + px) * 3], back, tolerance)) continue;
          if (lost++ == 0) first = "frame pixel " + std::to_string(x) + "," + std::to_string(y);
        }
      }
    }
  }
  return lost;
}

// The first DCS ... ST of `bytes`.
std::string first_sixel(const std::string& bytes) {
  const size_t from = bytes.find("\x1bP");
  const size_t to = bytes.find("\x1b\\", from);
  if (from == std::string::npos || to == std::string::npos) return {};
  return bytes.substr(from, to + 2 - from);
}

bool have_sixel2png() {
  return std::system("command -v sixel2png >/dev/null 2>&1") == 0;
}

TEST(PictureStrokes, EveryStrokeOfTheSampleScreensShowsAt560x350And480x300) {
  const std::vector<render::Frame> frames = sample_frames();
  ASSERT_EQ(frames.size(), 26u);
  test_support::TempFolder dir;
  for (const int width : {560, 480}) {
    const int height = width * 5 / 8, cell_width = width / 80, cell_height = height / 25;
    for (const host::Graphics graphics : {host::Graphics::sixel, host::Graphics::kitty}) {
      const bool sixel = graphics == host::Graphics::sixel;
      SCOPED_TRACE(std::to_string(width) + (sixel ? " sixel" : " kitty"));
      // A sixel picture stays above the last row: one row more.
      const host::PixelArea area{width, height + (sixel ? cell_height : 0), cell_width,
                                 cell_height};
      for (size_t n = 0; n < frames.size(); ++n) {
        SCOPED_TRACE("screen " + std::to_string(n));
        host::PictureWriter writer(graphics, host::TerminalGraphics{});
        const std::string bytes = writer.update(frames[n], area);
        ASSERT_EQ(writer.fit().width, width);
        std::vector<uint8_t> rgb;
        if (sixel) {
          std::array<std::array<int, 3>, 256> registers{};
          const picture_test::SixelImage image = picture_test::decode_sixel(bytes, registers);
          ASSERT_EQ(image.error, "");
          ASSERT_EQ(image.painted_width, width);
          ASSERT_EQ(image.painted_height, height);
          for (const auto& p : image.pixels) {
            ASSERT_TRUE(p.has_value());
            for (int c : *p) rgb.push_back(static_cast<uint8_t>((c * 255 + 50) / 100));
          }
        } else {
          picture_test::KittyScreen screen;
          screen.cell_width = cell_width;
          screen.cell_height = cell_height;
          picture_test::apply_kitty(bytes, screen);
          ASSERT_EQ(screen.error, "");
          rgb = screen.composite(width, height).rgb;
        }
        std::string first;
        EXPECT_EQ(lost_ink(frames[n], rgb, width, height, sixel ? 3 : 0, first), 0) << first;

        // libsixel reads the same strokes from the first and the last screen.
        if (!sixel || (n != 0 && n + 1 != frames.size()) || !have_sixel2png()) continue;
        const std::string in = (dir.path() / "picture.six").string();
        const std::string out = (dir.path() / "picture.png").string();
        std::ofstream(in, std::ios::binary) << first_sixel(bytes);
        ASSERT_EQ(std::system(("sixel2png -i '" + in + "' -o '" + out + "'").c_str()), 0);
        std::vector<uint8_t> decoded;
        int w = 0, h = 0;
        std::string why;
        ASSERT_TRUE(render::read_png_rgb(out, decoded, w, h, &why)) << why;
        ASSERT_EQ(w, width);
        ASSERT_EQ(h, height);
        EXPECT_EQ(lost_ink(frames[n], decoded, width, height, 3, first), 0)
            << "libsixel: " << first;
      }
    }
  }
}

}  // namespace
