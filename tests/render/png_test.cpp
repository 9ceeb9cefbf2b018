// PNG encoding, and golden pictures of whole screens compared pixel for pixel.
//
// The golden pictures live in tests/render/golden/. After a deliberate change of the renderer or
// the glyph image, regenerate them with
//   DREL_UPDATE_GOLDEN=1 build/dev/tests/render/render_tests --gtest_filter='Golden*'
// and look at them before committing. A failing comparison leaves the picture it got beside the
// test binary (NAME.actual.png).
#include "render/png.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "render/frame.h"
#include "screen_writer.h"

namespace {

namespace fs = std::filesystem;
using machine::DisplaySnapshot;
using render::Frame;
using render_test::fill_rect;
using render_test::put_text;

// The process id in the name keeps test programs that run at the same time apart. Within one
// process each call returns the same folder, so a test that removes it must be done with all its
// files there.
fs::path scratch_dir() {
  fs::path dir = fs::temp_directory_path() /
                 ("drel_render_png_" + std::to_string(static_cast<long>(::getpid())));
  fs::create_directories(dir);
  return dir;
}

// The frame encoded, in a file (the host's safe writer is tested with the host).
bool save(const Frame& frame, const fs::path& path, std::string* error = nullptr) {
  std::string png;
  // A refused frame returns before the file is opened, so an existing picture at that path is not
  // truncated. Only the encoder fills `error`; a failed open or write shows in the stream's state
  // alone.
  if (!render::encode_png(frame, png, error)) return false;
  std::ofstream out(path, std::ios::binary);
  out << png;
  return static_cast<bool>(out);
}

// Gives neighbouring pixels different colours, so swapped channels or shifted rows would show. The
// casts keep the low eight bits: x = 300 gives a first byte of 44.
Frame gradient() {
  Frame f;
  for (int y = 0; y < render::kFrameHeight; ++y) {
    for (int x = 0; x < render::kFrameWidth; ++x) {
      uint8_t* p = &f.rgb[(y * render::kFrameWidth + x) * 3];
      p[0] = static_cast<uint8_t>(x);
      p[1] = static_cast<uint8_t>(y);
      p[2] = static_cast<uint8_t>(x ^ y);
    }
  }
  return f;
}

TEST(Png, EncodedFrameReadsBackPixelForPixel) {
  const fs::path path = scratch_dir() / "gradient.png";
  const Frame f = gradient();
  std::string error;
  ASSERT_TRUE(save(f, path, &error)) << error;
  Frame back;
  ASSERT_TRUE(render::read_png(path.string(), back, &error)) << error;
  EXPECT_EQ(back.rgb, f.rgb);
  fs::remove_all(path.parent_path());
}

TEST(Png, FailuresAreReported) {
  const fs::path dir = scratch_dir();
  std::string error, png;
  // A frame of the wrong size, a picture without pixels.
  Frame small;
  small.rgb.resize(30);
  EXPECT_FALSE(render::encode_png(small, png, &error));
  EXPECT_FALSE(error.empty());
  // Cleared so that the next check cannot pass on the message of the call before.
  error.clear();
  EXPECT_FALSE(render::encode_png_rgb(small.rgb.data(), 0, 10, png, &error));
  EXPECT_FALSE(error.empty());
  // Reading: no file, not a PNG.
  Frame back;
  EXPECT_FALSE(render::read_png((dir / "none.png").string(), back, &error));
  EXPECT_FALSE(error.empty());
  fs::remove_all(dir);
}

// ---- golden pictures ----

void check_golden(const Frame& actual, const std::string& name) {
  const fs::path golden = fs::path(DREL_GOLDEN_DIR) / (name + ".png");
  std::string error;
  const char* update = std::getenv("DREL_UPDATE_GOLDEN");
  // Only the exact value "1" rewrites the picture. Nothing is compared then, so the test passes
  // whenever the file could be written.
  if (update && std::string(update) == "1") {
    ASSERT_TRUE(save(actual, golden, &error)) << error;
    return;
  }
  Frame expected;
  ASSERT_TRUE(render::read_png(golden.string(), expected, &error))
      << error << " (DREL_UPDATE_GOLDEN=1 writes it)";
  int differing = 0, first_x = -1, first_y = -1;
  for (int y = 0; y < render::kFrameHeight; ++y) {
    for (int x = 0; x < render::kFrameWidth; ++x) {
      if (!(actual.pixel(x, y) == expected.pixel(x, y))) {
        // The count goes on over the whole picture, while the position is kept for the first
        // difference only, in row order.
        if (differing++ == 0) first_x = x, first_y = y;
      }
    }
  }
  if (differing > 0) {
    save(actual, name + ".actual.png");
    ADD_FAILURE() << name << ": " << differing << " pixels differ, the first at " << first_x << ","
                  << first_y << "; the picture made is in " << name << ".actual.png";
  }
}

TEST(Golden, TextOverGraphicsIn25Rows) {
  auto s = std::make_unique<DisplaySnapshot>();
  s->text_code.fill(0x0020);
  s->text_attr.fill(0xE1);
  s->graphics_display = true;
  s->analog_mode = true;
  s->analog_palette[0] = {0, 3, 5};
  s->analog_palette[1] = {5, 5, 5};
  s->analog_palette[2] = {11, 11, 11};
  s->analog_palette[5] = {0, 12, 12};
  s->analog_palette[8] = {0, 0, 0};
  // Order matters: fill_rect sets or clears all four planes, so each later rectangle replaces what
  // it covers. Colour 15 has no palette entry assigned above, so that edge takes the snapshot's
  // initial one.
  fill_rect(*s, 0, 40, 40, 599, 359, 2);
  fill_rect(*s, 0, 40, 40, 599, 41, 15);
  fill_rect(*s, 0, 40, 358, 599, 359, 1);
  fill_rect(*s, 0, 64, 72, 575, 135, 5);

  put_text(*s, 1, 2, "Drel 第2級 法規・工学 ①②③ □■─│", 0xE1);
  // Attribute bits 5, 6 and 7 are blue, red and green, bit 2 reverses, bit 3 underlines, and bit 0
  // clear hides the text. So 45h is red reversed, C9h yellow underlined, and 24h blue reversed but
  // secret.
  put_text(*s, 5, 10, "反転", 0x45);
  put_text(*s, 5, 16, "下線 underline", 0xC9);
  put_text(*s, 5, 32, "秘密", 0x24);
  put_text(*s, 5, 38, "見えない", 0xE0);
  put_text(*s, 5, 48, "縦線", 0xB1);
  put_text(*s, 7, 10, "ｱｲｳｴｵ ¥100 ~\\", 0x81);
  // These codes go in as words, since put_text would take bytes such as 81h or E0h for the first
  // half of a Shift-JIS pair.
  for (int c = 0; c < 32; ++c) {
    s->text_code[9 * 80 + 10 + c] = static_cast<uint16_t>(0x80 + c);
    s->text_code[10 * 80 + 10 + c] = static_cast<uint16_t>(0xE0 + c);
    s->text_code[11 * 80 + 10 + c] = static_cast<uint16_t>(c);
  }
  put_text(*s, 24, 0, "  C1   CU   CA   S1   SU  VOID  NWL  INS  REP   ^Z", 0xE5);
  s->cursor_shown = true;
  // The offset counts bytes, two a cell. "Drel " fills columns 2 to 6 of row 1, so column 7 gives
  // 2 * 87 = 174.
  s->cursor_offset = 2 * (1 * 80 + 7);  // on the left half of 第
  Frame f;
  render::render_frame(*s, f);
  check_golden(f, "text_over_graphics_25_rows");
}

TEST(Golden, DigitalPaletteIn20Rows) {
  auto s = std::make_unique<DisplaySnapshot>();
  s->text_code.fill(0x0020);
  s->text_attr.fill(0xE1);
  s->graphics_display = true;
  s->analog_mode = false;
  s->digital_palette = {0, 1, 2, 3, 4, 5, 6, 7};
  // Eight stripes, 80 pixels wide, in codes 8 to 15: c = 3 covers x 240 to 319 with code 11. All
  // have the fourth plane set, though the digital palette has eight entries.
  for (int c = 0; c < 8; ++c) fill_rect(*s, 1, c * 80, 0, c * 80 + 79, 399, c + 8);
  // The stripes are in page 1, so they appear only if the renderer follows this field.
  s->display_page = 1;
  s->rows = 20;
  put_text(*s, 0, 0, "20行モード 8色", 0xE1);
  put_text(*s, 10, 4, "黒", 0x05);
  put_text(*s, 10, 14, "白 reverse", 0xE5);
  put_text(*s, 19, 0, "last row 最終行", 0xC9);
  s->cursor_shown = true;
  // Byte 3198 is the last cell of the last row shown; rows still advance by 80 cells in this mode.
  s->cursor_offset = 2 * (19 * 80 + 79);
  Frame f;
  render::render_frame(*s, f);
  check_golden(f, "digital_palette_20_rows");
}

}  // namespace
