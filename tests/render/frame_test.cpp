#include "render/frame.h"

#include <gtest/gtest.h>

#include <memory>

#include "machine/font_rom.h"

namespace {

using machine::DisplaySnapshot;
using render::Frame;
using render::Rgb;

constexpr Rgb kBlack{0, 0, 0}, kWhite{255, 255, 255}, kRed{255, 0, 0}, kBlue{0, 0, 255};

// Text display on, graphics display on with every pixel colour code 1 shown as pure blue, the
// text screen blank (code 0020h, attribute E1h), cursor hidden.
std::unique_ptr<DisplaySnapshot> scene() {
  auto s = std::make_unique<DisplaySnapshot>();
  s->text_code.fill(0x0020);
  s->text_attr.fill(0xE1);
  s->graphics_display = true;
  s->analog_mode = true;
  s->analog_palette[1] = {0, 0, 15};
  s->plane[0][0].fill(0xFF);  // page 0, plane B: colour code 1 everywhere
  s->cursor_shown = false;
  return s;
}

Frame render(const DisplaySnapshot& s) {
  Frame f;
  render::render_frame(s, f);
  return f;
}

bool dot(uint8_t bits, int x) {
  return bits & (0x80 >> x);
}

// Checks a cell of 8 x `lines` pixels from (x0, y0) against the colour each dot should have.
template <typename Expected>
void expect_cell(const Frame& f, int x0, int y0, int lines, Expected expected) {
  for (int y = 0; y < lines; ++y) {
    for (int x = 0; x < 8; ++x) {
      ASSERT_EQ(f.pixel(x0 + x, y0 + y), expected(x, y)) << "dot " << x << "," << y;
    }
  }
}

TEST(Frame, GraphicsOffIsBlackAndTextOffShowsOnlyGraphics) {
  auto s = scene();
  s->text_code[0] = 'A';
  s->graphics_display = false;
  s->text_display = false;
  Frame f = render(*s);
  for (size_t i = 0; i < f.rgb.size(); ++i) ASSERT_EQ(f.rgb[i], 0) << i;

  s->graphics_display = true;
  f = render(*s);
  for (int y = 0; y < 400; y += 7) {
    for (int x = 0; x < 640; x += 3) ASSERT_EQ(f.pixel(x, y), kBlue);
  }
}

TEST(Frame, AnalogAndDigitalPalettes) {
  auto s = scene();
  s->plane[0][0].fill(0);
  // Pixel 0: code 9 (B + I); pixel 1: code 6 (R + G); pixel 8: code 15.
  s->plane[0][0][0] = 0x80;
  s->plane[0][3][0] = 0x80;
  s->plane[0][1][0] = 0x40;
  s->plane[0][2][0] = 0x40;
  for (int p = 0; p < 4; ++p) s->plane[0][p][1] = 0x80;
  s->analog_palette[9] = {15, 8, 1};
  s->analog_palette[6] = {3, 4, 5};
  s->analog_palette[15] = {15, 15, 15};
  s->analog_palette[0] = {0, 0, 0};
  Frame f = render(*s);
  EXPECT_EQ(f.pixel(0, 0), (Rgb{255, 136, 17}));
  EXPECT_EQ(f.pixel(1, 0), (Rgb{51, 68, 85}));
  EXPECT_EQ(f.pixel(8, 0), kWhite);
  EXPECT_EQ(f.pixel(2, 0), kBlack);

  // 8-colour mode: the I plane takes no part, each code through its GRB nibble.
  s->analog_mode = false;
  s->digital_palette = {0, 1, 2, 3, 4, 5, 6, 7};
  s->digital_palette[1] = 0x1;  // blue
  s->digital_palette[6] = 0x6;  // G + R: yellow
  s->digital_palette[7] = 0x2;  // red
  f = render(*s);
  EXPECT_EQ(f.pixel(0, 0), kBlue);
  EXPECT_EQ(f.pixel(1, 0), (Rgb{255, 255, 0}));
  EXPECT_EQ(f.pixel(8, 0), kRed);
}

TEST(Frame, DisplayedPageIsShown) {
  auto s = scene();
  s->analog_palette[2] = {15, 0, 0};
  s->plane[1][1].fill(0xFF);  // page 1, plane R: colour code 2
  s->display_page = 1;
  Frame f = render(*s);
  EXPECT_EQ(f.pixel(100, 100), kRed);
}

TEST(Frame, TextDotsOverGraphicsAreTransparentElsewhere) {
  auto s = scene();
  s->text_code[81] = 'A';   // row 2, column 2
  s->text_attr[81] = 0xE3;  // white; blink is shown steady
  const uint8_t* g = machine::font_ank('A');
  Frame f = render(*s);
  expect_cell(f, 8, 16, 16, [&](int x, int y) { return dot(g[y], x) ? kWhite : kBlue; });
}

TEST(Frame, ReverseIsAColourBoxWithSeeThroughStrokes) {
  auto s = scene();
  s->text_code[0] = 'A';
  s->text_attr[0] = 0x45;  // red, reversed
  const uint8_t* g = machine::font_ank('A');
  Frame f = render(*s);
  expect_cell(f, 0, 0, 16, [&](int x, int y) { return dot(g[y], x) ? kBlue : kRed; });
}

TEST(Frame, SecretBlanksTheGlyphBeforeReverse) {
  auto s = scene();
  s->text_code[0] = 'A';
  s->text_attr[0] = 0x44;  // red, reversed, secret: a solid block
  s->text_code[1] = 'A';
  s->text_attr[1] = 0xE0;  // white, secret: nothing
  Frame f = render(*s);
  expect_cell(f, 0, 0, 16, [](int, int) { return kRed; });
  expect_cell(f, 8, 0, 16, [](int, int) { return kBlue; });
}

TEST(Frame, UnderlineAndVerticalLine) {
  auto s = scene();
  s->text_attr[0] = 0xE9;  // underline
  s->text_attr[1] = 0xF1;  // vertical line
  Frame f = render(*s);
  expect_cell(f, 0, 0, 16, [](int, int y) { return y == 15 ? kWhite : kBlue; });
  expect_cell(f, 8, 0, 16, [](int x, int) { return x == 4 ? kWhite : kBlue; });

  s->vertical_line_mode = false;
  f = render(*s);
  expect_cell(f, 8, 0, 16, [](int, int) { return kBlue; });
}

TEST(Frame, TwentyRowModeHasTwentyLineRows) {
  auto s = scene();
  s->rows = 20;
  s->text_code[80] = 'A';   // row 2, column 1
  s->text_attr[81] = 0xE9;  // row 2, column 2: underline on the row's 20th line
  const uint8_t* g = machine::font_ank('A');
  Frame f = render(*s);
  expect_cell(f, 0, 20, 20,
              [&](int x, int y) { return y >= 2 && y < 18 && dot(g[y - 2], x) ? kWhite : kBlue; });
  expect_cell(f, 8, 20, 20, [](int, int y) { return y == 19 ? kWhite : kBlue; });
  // Only 20 rows are shown: row 21 of VRAM stays off the screen.
  s->text_code[20 * 80] = 0x0087;
  Frame g2 = render(*s);
  EXPECT_EQ(f.rgb, g2.rgb);
}

TEST(Frame, DoubleByteCharactersAndOneCellRows) {
  auto s = scene();
  // Hiragana a over columns 1-2, its right cell holding an unrelated 'X'; a row-09h character in
  // column 3 takes one cell, so column 4 shows its own 'A'.
  s->text_code[0] = 0x2204;
  s->text_code[1] = 0x0058;
  s->text_code[2] = 0x2109;
  s->text_code[3] = 'A';
  const uint8_t* k = machine::font_kanji(0x04, 0x22);
  const uint8_t* a = machine::font_ank('A');
  Frame f = render(*s);
  expect_cell(f, 0, 0, 16, [&](int x, int y) { return dot(k[2 * y], x) ? kWhite : kBlue; });
  expect_cell(f, 8, 0, 16, [&](int x, int y) { return dot(k[2 * y + 1], x) ? kWhite : kBlue; });
  expect_cell(f, 24, 0, 16, [&](int x, int y) { return dot(a[y], x) ? kWhite : kBlue; });
}

TEST(Frame, CursorInvertsItsCellAndBothHalvesOfAWideCharacter) {
  auto s = scene();
  s->graphics_display = false;
  s->text_code[80 + 4] = 0x2204;
  s->text_code[80 + 5] = 0xA204;
  const Frame plain = render(*s);

  s->cursor_shown = true;
  s->cursor_offset = 2 * (80 + 1);  // row 2, column 2, a blank
  Frame f = render(*s);
  expect_cell(f, 8, 16, 16, [](int, int) { return kWhite; });
  expect_cell(f, 16, 16, 16, [](int, int) { return kBlack; });

  s->cursor_offset = 2 * (80 + 5);  // on the right half of the wide character
  f = render(*s);
  for (int x = 32; x < 48; ++x) {
    for (int y = 16; y < 32; ++y) {
      const Rgb p = plain.pixel(x, y);
      ASSERT_EQ(f.pixel(x, y), (Rgb{uint8_t(~p.r), uint8_t(~p.g), uint8_t(~p.b)})) << x << "," << y;
    }
  }
  expect_cell(f, 48, 16, 16, [](int, int) { return kBlack; });
}

}  // namespace

namespace {

// With the marking's shapes: a red ■ crossed by its diagonals (the colour behind shows through),
// other red text underlined; ■ of another colour, and everything without the option, as the
// machine draws it.
TEST(Frame, MarksCrossARedBoxAndUnderlineRedText) {
  auto s = scene();
  s->text_code[0] = 0x2302;  // ■ (JIS 2223h), left and right
  s->text_code[1] = 0xA302;
  s->text_attr[0] = s->text_attr[1] = 0x41;  // red
  s->text_code[4] = 0x2302;
  s->text_code[5] = 0xA302;
  s->text_attr[4] = s->text_attr[5] = 0x81;  // green
  s->text_code[10] = 'A';
  s->text_attr[10] = 0x41;
  const uint8_t* box = machine::font_kanji(0x02, 0x23);
  Frame plain = render(*s);
  Frame marked;
  render::render_frame(*s, marked, {true});
  for (int half = 0; half < 2; ++half) {
    SCOPED_TRACE(half);
    int crossed = 0;
    expect_cell(marked, half * 8, 0, 16, [&](int x, int y) {
      const int gx = half * 8 + x;
      const bool diagonal = y >= 2 && y <= 13 && gx >= 2 && gx <= 13 &&
                            (gx == y || gx == y + 1 || gx == 15 - y || gx == 14 - y);
      const bool ink = dot(box[2 * y + half], x);
      if (ink && diagonal) ++crossed;
      return ink && !diagonal ? kRed : kBlue;
    });
    EXPECT_GT(crossed, 10);
    expect_cell(plain, half * 8, 0, 16,
                [&](int x, int y) { return dot(box[2 * y + half], x) ? kRed : kBlue; });
    // The green box as it is.
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(marked.pixel(32 + half * 8 + x, y), plain.pixel(32 + half * 8 + x, y));
      }
    }
  }
  // Red text underlined.
  for (int x = 0; x < 8; ++x) {
    EXPECT_EQ(marked.pixel(80 + x, 15), kRed);
    EXPECT_EQ(plain.pixel(80 + x, 15), kBlue);
  }
}

}  // namespace
