// Texts, boxes, frames and the title lettering in both display modes, and copy_substring.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "framework/drawing.h"
#include "framework/settings.h"
#include "framework/startup.h"
#include "machine/font_rom.h"
#include "pc98/display/graphics.h"
#include "pc98/display/kanji_lettering.h"
#include "tests/framework/framework_fixture.h"
#include "tests/support/pixels.h"

namespace {

using framework_test::cell_attr;
using framework_test::cell_code;
using framework_test::cell_code_low;
using framework_test::options_on;
using framework_test::TempDir;
using test_support::pixel;
using Screen = machine::DisplaySnapshot;

// Runs small drawing calls in the simulated machine and compares the screen they leave with
// expected cells or pixels. Each test passes a body to draw, which starts the framework, runs the
// body and returns a snapshot; the argument /G selects text mode, no argument graphics mode. Text
// tests check character codes and attributes cell by cell, while box tests paint the expected
// result into a Picture and compare every pixel. Title tests compare with a second run that draws
// the glyphs directly. The copy_substring test needs no machine.
constexpr const char* kMondai = "\x96\xE2\x91\xE8";  // 問題 in Shift-JIS

// Starts the framework (no definition files: LINE_COLOR 4) with `args`, draws, and hands back
// the screen as the drawing left it.
Screen draw(std::vector<std::string> args, const std::function<void()>& body) {
  // Each call is a new run on an empty drive, so nothing drawn or set by an earlier call can reach
  // this one.
  TempDir drive_a;
  auto options = options_on(drive_a);
  options.args = std::move(args);
  auto result = test_support::run_program(
      [&](int argc, char** argv) {
        framework_start(static_cast<int16_t>(argc), argv);
        // Runs after framework_start, so a body can overwrite framework_settings before it draws
        // without the start replacing the values again.
        body();
        return 0;
      },
      options);
  return *result.screen;
}

// Compares the text screen only, both characters and attributes; a difference on the graphics
// planes does not count here.
bool same_text(const Screen& a, const Screen& b) {
  return a.text_code == b.text_code && a.text_attr == b.text_attr;
}

// Compares the graphics planes only and ignores the text screen.
bool same_planes(const Screen& a, const Screen& b) {
  return a.plane == b.plane;
}

// ---- draw_text ----

TEST(DrawText, RunsPastColumn80ButColoursOnlyItsOwnRow) {
  // The first six letters fill columns 75 to 80 of row 3. The other four go on at column 1 of row
  // 4, where they keep the screen's white, E1h, instead of colour 6, C1h.
  Screen s = draw({"/G"}, [] { draw_text(75, 3, 6, 0, "ABCDEFGHIJ"); });
  for (int c = 75; c <= 80; ++c) {
    EXPECT_EQ(cell_code(s, c, 3), 'A' + (c - 75)) << c;
    EXPECT_EQ(cell_attr(s, c, 3), 0xC1) << c;
  }
  for (int c = 1; c <= 4; ++c) {
    EXPECT_EQ(cell_code(s, c, 4), 'G' + (c - 1)) << c;
    EXPECT_EQ(cell_attr(s, c, 4), 0xE1) << c;
  }
  EXPECT_EQ(cell_attr(s, 74, 3), 0xE1);
  EXPECT_EQ(cell_code(s, 5, 4), 0x0020);
}

TEST(DrawText, ColourNumbersAndExtraBits) {
  struct Case {
    int16_t colour, extra;
    uint8_t attr;
  };
  // The colour's low three bits go to the top of the attribute and 1 makes it visible: 5 gives A0h
  // + 1 = A1h. Above 10, ten is taken off and reverse, 4, is set: 15 becomes 5 and gives A5h, and
  // 18 becomes 8, whose low bits are 0, and gives 05h. 10 itself is not reversed: its low bits are
  // 2, so it gives 41h.
  const Case cases[] = {
      {7, 0, 0xE1},  {5, 0, 0xA1},  {0, 0, 0x01},  {7, 4, 0xE5},
      {15, 0, 0xA5}, {15, 2, 0xA5},  // above 10 the caller's extra bits give way to reverse
      {10, 0, 0x41}, {10, 4, 0x45}, {12, 0, 0x45}, {11, 0, 0x25},
      {17, 0, 0xE5}, {18, 0, 0x05}, {8, 0, 0x01},
  };
  for (const Case& c : cases) {
    Screen s = draw({"/G"}, [&] { draw_text(10, 5, c.colour, c.extra, "xy"); });
    EXPECT_EQ(cell_attr(s, 10, 5), c.attr) << c.colour << "/" << c.extra;
    EXPECT_EQ(cell_attr(s, 11, 5), c.attr) << c.colour << "/" << c.extra;
    EXPECT_EQ(cell_attr(s, 12, 5), 0xE1) << c.colour << "/" << c.extra;
  }
}

TEST(DrawText, DoubleByteCharactersTakeTwoCellsEach) {
  Screen s = draw({"/G"}, [] { draw_text(1, 1, 2, 0, kMondai); });
  for (int c = 1; c <= 4; ++c) EXPECT_EQ(cell_attr(s, c, 1), 0x41) << c;
  EXPECT_EQ(cell_attr(s, 5, 1), 0xE1);
  // Both halves of a character hold the same code, and the right one has bit 8000h set as well.
  EXPECT_EQ(cell_code(s, 1, 1) | 0x8000, cell_code(s, 2, 1));
}

TEST(DrawText, EmptyTextChangesNothing) {
  // A run that draws nothing is the reference. Colour 12 would show as reversed red if even one
  // cell were touched.
  Screen before = draw({"/G"}, [] {});
  Screen s = draw({"/G"}, [] {
    draw_text(10, 5, 12, 0, "");
    draw_text(1, 1, 12, 0, "");
  });
  EXPECT_TRUE(same_text(before, s));
}

// ---- text frames and cell boxes in text mode ----

TEST(TextFrame, LineColourFourDrawsGreenBorderAndLeavesTheInside) {
  // At the default line colour 4 only the border takes a colour: 4 gives 81h, green without
  // reverse. The text inside keeps 61h, its own colour 3.
  Screen s = draw({"/G"}, [] {
    draw_text(11, 6, 3, 0, "inside");  // magenta text that the frame must leave alone
    draw_text_frame(10, 5, 20, 9, 0);
  });
  EXPECT_EQ(cell_code(s, 10, 5), 0x98);
  EXPECT_EQ(cell_code(s, 20, 5), 0x99);
  EXPECT_EQ(cell_code(s, 10, 9), 0x9A);
  EXPECT_EQ(cell_code(s, 20, 9), 0x9B);
  for (int c = 11; c <= 19; ++c) {
    EXPECT_EQ(cell_code(s, c, 5), 0x95) << c;
    EXPECT_EQ(cell_code(s, c, 9), 0x95) << c;
  }
  for (int r = 6; r <= 8; ++r) {
    EXPECT_EQ(cell_code(s, 10, r), 0x96) << r;
    EXPECT_EQ(cell_code(s, 20, r), 0x96) << r;
  }
  for (int r = 5; r <= 9; ++r) {
    for (int c = 10; c <= 20; ++c) {
      // Each cell of the rectangle falls into one of three groups: border, the six letters in
      // columns 11 to 16 of row 6, or untouched blank.
      const bool border = r == 5 || r == 9 || c == 10 || c == 20;
      if (border) {
        EXPECT_EQ(cell_attr(s, c, r), 0x81) << c << "," << r;
      } else if (r == 6 && c <= 16) {
        EXPECT_EQ(cell_attr(s, c, r), 0x61) << c;
        EXPECT_EQ(cell_code(s, c, r), static_cast<uint16_t>("inside"[c - 11])) << c;
      } else {
        EXPECT_EQ(cell_attr(s, c, r), 0xE1) << c << "," << r;
        EXPECT_EQ(cell_code(s, c, r), 0x0020) << c << "," << r;
      }
    }
  }
  EXPECT_EQ(cell_attr(s, 9, 5), 0xE1);
  EXPECT_EQ(cell_attr(s, 21, 9), 0xE1);
}

TEST(TextFrame, LineColourTwelveReversesTheWholeRectangleInRed) {
  Screen s = draw({"/G"}, [] {
    // Set in the body because no definition file is loaded. A colour above 10 reverses the inside
    // of the frame too, not just the border: 12 gives red with reverse, 45h.
    framework_settings.LINE_COLOR = 12;
    draw_text_frame(10, 5, 20, 9, 1);
  });
  for (int r = 5; r <= 9; ++r)
    for (int c = 10; c <= 20; ++c) EXPECT_EQ(cell_attr(s, c, r), 0x45) << c << "," << r;
  EXPECT_EQ(cell_code(s, 10, 5), 0x9C);
  EXPECT_EQ(cell_code(s, 20, 5), 0x9D);
  EXPECT_EQ(cell_code(s, 10, 9), 0x9E);
  EXPECT_EQ(cell_code(s, 20, 9), 0x9F);
  EXPECT_EQ(cell_code(s, 15, 7), 0x0020);
}

// Styles 2 and 3 reverse the whole rectangle even at line colour 4, so 81h becomes 85h. The odd
// style takes the corners 9Ch to 9Fh and the even one 98h to 9Bh.
TEST(TextFrame, FilledStylesReverseAndSquareOrRoundCorners) {
  Screen s2 = draw({"/G"}, [] { draw_text_frame(2, 2, 6, 4, 2); });
  Screen s3 = draw({"/G"}, [] { draw_text_frame(2, 2, 6, 4, 3); });
  for (int r = 2; r <= 4; ++r)
    for (int c = 2; c <= 6; ++c) {
      EXPECT_EQ(cell_attr(s2, c, r), 0x85);
      EXPECT_EQ(cell_attr(s3, c, r), 0x85);
    }
  EXPECT_EQ(cell_code(s2, 2, 2), 0x98);
  EXPECT_EQ(cell_code(s3, 2, 2), 0x9C);
  EXPECT_EQ(cell_code(s2, 6, 4), 0x9B);
  EXPECT_EQ(cell_code(s3, 6, 4), 0x9F);
}

// With the same top and bottom row there is no room for a border, so the cells are reversed and
// their characters stay blank.
TEST(TextFrame, OneRowIsAReversedBarWithoutCharacters) {
  Screen s = draw({"/G"}, [] { draw_text_frame(5, 3, 9, 3, 0); });
  for (int c = 5; c <= 9; ++c) {
    EXPECT_EQ(cell_attr(s, c, 3), 0x85) << c;
    EXPECT_EQ(cell_code(s, c, 3), 0x0020) << c;
  }
  EXPECT_EQ(cell_attr(s, 4, 3), 0xE1);
  EXPECT_EQ(cell_attr(s, 10, 3), 0xE1);
}

TEST(CellBoxText, OneColumnOrOffScreenDrawsNothing) {
  Screen blank = draw({"/G"}, [] {});
  // Columns must lie in 1 to 80, rows in 1 to 25, and the right column must be greater than the
  // left; each box breaks one of these rules or has its rows in the wrong order. Nothing is
  // trimmed to fit: the whole box is left out.
  const std::array<std::array<int16_t, 4>, 7> boxes = {{
      {5, 3, 5, 9},
      {6, 3, 5, 9},
      {0, 3, 5, 9},
      {5, 3, 81, 9},
      {5, 0, 9, 9},
      {5, 3, 9, 26},
      {5, 9, 9, 3},
  }};
  for (const auto& b : boxes) {
    Screen s = draw({"/G"}, [&] { draw_cell_box(b[0], b[1], b[2], b[3], 0); });
    EXPECT_TRUE(same_text(blank, s)) << b[0] << "," << b[1] << "," << b[2] << "," << b[3];
  }
}

TEST(CellBoxText, OneRowBoxAndShadowStylesAsThePlainOnes) {
  // Two columns are the narrowest box that is drawn; the test above shows that one column gives
  // nothing.
  Screen bar = draw({"/G"}, [] { draw_cell_box(5, 3, 6, 3, 0); });
  EXPECT_EQ(cell_attr(bar, 5, 3), 0x85);
  EXPECT_EQ(cell_attr(bar, 6, 3), 0x85);
  // In text mode a style and the same style plus 4 look alike, as the shadow exists only in
  // graphics mode. draw_cell_box must also match draw_text_frame there.
  for (int16_t style = 0; style < 4; ++style) {
    Screen plain = draw({"/G"}, [&] { draw_cell_box(3, 4, 30, 12, style); });
    Screen shadow = draw({"/G"}, [&] { draw_cell_box(3, 4, 30, 12, style + 4); });
    Screen frame = draw({"/G"}, [&] { draw_text_frame(3, 4, 30, 12, style); });
    EXPECT_TRUE(same_text(plain, shadow)) << style;
    EXPECT_TRUE(same_text(plain, frame)) << style;
  }
}

// ---- boxes on the graphics plane ----

// Page 0 as colours, with helpers that paint what the box operations are stated to paint.
struct Picture {
  // Stored row by row, so pixel (x, y) is at y * 640 + x. There is no range check, so x must stay
  // within 0 to 639 and y within 0 to 399.
  std::vector<int> colour = std::vector<int>(640 * 400, 0);
  int& at(int x, int y) { return colour[y * 640 + x]; }
  // Both end corners are included: fill(20, 10, 100, 50, c) paints 81 by 41 pixels.
  void fill(int x1, int y1, int x2, int y2, int c) {
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) at(x, y) = c;
  }
  void hline(int x1, int x2, int y, int c) { fill(x1, y, x2, y, c); }
  // Vertical lines leave out their end row.
  void vline(int x, int y1, int y2, int c) { fill(x, y1, x, y2 - 1, c); }
  // The bevelled edges: top and left upper, bottom and right lower.
  void edges(int x1, int y1, int x2, int y2, int upper, int lower) {
    // The order settles the corners. The top line first gives (x2, y1) the upper colour, then the
    // last vertical line paints it over in the lower one.
    hline(x1, x2, y1, upper);
    vline(x1, y1, y2, upper);
    hline(x1, x2, y2, lower);
    vline(x2, y1, y2, lower);
  }
};

// Turns one page of the snapshot into colour numbers, so that real and expected screens can be
// compared in the same form.
Picture picture_of(const Screen& s, int page = 0) {
  Picture p;
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 640; ++x) p.at(x, y) = pixel(s, page, x, y);
  return p;
}

// Count of differing pixels, with the first one reported.
::testing::AssertionResult same_picture(Picture expected, const Screen& s) {
  Picture actual = picture_of(s);
  // Goes row by row and stops at the first difference, so the message names the topmost wrong
  // pixel and, within its row, the leftmost.
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 640; ++x)
      if (expected.at(x, y) != actual.at(x, y))
        return ::testing::AssertionFailure()
               << "pixel (" << x << "," << y << ") is " << actual.at(x, y) << ", expected "
               << expected.at(x, y);
  return ::testing::AssertionSuccess();
}

// Style 0 gives colour 2 above and left and 1 below and right; style 1 swaps them. The corners are
// sorted first, so light and dark sides do not depend on the order in which the caller gives them.
TEST(PixelBox, RaisedAndSunkenEdgesWithCornersInAnyOrder) {
  Picture raised;
  raised.edges(20, 10, 100, 50, 2, 1);
  EXPECT_TRUE(same_picture(raised, draw({}, [] { draw_pixel_box(20, 10, 100, 50, 0, 0); })));
  EXPECT_TRUE(same_picture(raised, draw({}, [] { draw_pixel_box(100, 50, 20, 10, 0, 0); })));
  EXPECT_TRUE(same_picture(raised, draw({}, [] { draw_pixel_box(100, 10, 20, 50, 0, 0); })));
  Picture sunken;
  sunken.edges(20, 10, 100, 50, 1, 2);
  EXPECT_TRUE(same_picture(sunken, draw({}, [] { draw_pixel_box(20, 50, 100, 10, 1, 0); })));
  // The corners (x1, y2) and (x2, y1) end in the lower colour.
  EXPECT_EQ(raised.at(20, 50), 1);
  EXPECT_EQ(raised.at(100, 10), 1);
}

TEST(PixelBox, FilledWithShadowOverAPaintedScreen) {
  // Painted in layers: background, empty inside, shadow bands of colour 8 and the edges last. The
  // bands share row 50 and column 100 with the box, so the edges have to cover them there.
  Picture expected;
  expected.fill(0, 0, 200, 150, 5);
  expected.fill(20, 10, 100, 50, 0);
  expected.fill(24, 50, 100, 54, 8);
  expected.fill(100, 14, 104, 54, 8);
  expected.edges(20, 10, 100, 50, 2, 1);
  Screen s = draw({}, [] {
    box_fill(0, 0, 200, 150, 5);
    draw_pixel_box(20, 10, 100, 50, 2, 1);
  });
  EXPECT_TRUE(same_picture(expected, s));
  EXPECT_EQ(pixel(s, 0, 23, 53), 5);  // the band starts 4 pixels in
  EXPECT_EQ(pixel(s, 0, 103, 13), 5);
  EXPECT_EQ(pixel(s, 0, 104, 54), 8);
}

TEST(PixelBox, BlackOutlineOnePixelOutside) {
  Picture expected;
  expected.fill(0, 0, 200, 150, 5);
  // A solid block one pixel larger on each side, refilled with the background colour, leaves a
  // ring one pixel wide.
  expected.fill(19, 9, 101, 51, 8);
  expected.fill(20, 10, 100, 50, 5);
  expected.edges(20, 10, 100, 50, 1, 2);
  Screen s = draw({}, [] {
    box_fill(0, 0, 200, 150, 5);
    // The style is 1, sunken and not filled, so the background colour 5 must still be there inside
    // the box.
    draw_pixel_box(20, 10, 100, 50, 3 - 2, 2);
  });
  EXPECT_TRUE(same_picture(expected, s));
  // Unknown outline kinds draw none; style 3 fills like 2 but sunken.
  Picture sunken_filled;
  sunken_filled.fill(0, 0, 200, 150, 5);
  sunken_filled.fill(20, 10, 100, 50, 0);
  sunken_filled.edges(20, 10, 100, 50, 1, 2);
  EXPECT_TRUE(same_picture(sunken_filled, draw({}, [] {
                             box_fill(0, 0, 200, 150, 5);
                             draw_pixel_box(20, 10, 100, 50, 3, 7);
                           })));
}

TEST(CellBoxGraphics, MarginsPushTheEdgesOutward) {
  // Without margins the sides would be at 8 * 1 = 8 and 8 * (2 - 1) = 8. A margin of 7 moves them
  // apart to 1 and 15. The rows give 16 and 0 and are put in order.
  Picture expected;
  expected.edges(1, 0, 15, 16, 2, 1);
  Screen s = draw({}, [] {
    framework_settings.box_margin_x = 7;
    framework_settings.box_margin_y = 0;
    draw_cell_box(1, 1, 2, 1, 0);
  });
  EXPECT_TRUE(same_picture(expected, s));
}

TEST(CellBoxGraphics, EdgesOnTheInnerCellsAndShadowForStylesFourToSeven) {
  // Left is 8 * 5 = 40, top 16 * 3 = 48, right 8 * (10 - 1) = 72 and bottom 16 * (6 - 1) = 80.
  // Style 7 is style 3, filled and sunken, plus 4 for the shadow.
  Picture expected;
  expected.fill(40, 48, 72, 80, 0);
  expected.fill(44, 80, 72, 84, 8);
  expected.fill(72, 52, 76, 84, 8);
  expected.edges(40, 48, 72, 80, 1, 2);
  Screen s = draw({}, [] { draw_cell_box(5, 3, 10, 6, 7); });
  EXPECT_TRUE(same_picture(expected, s));
  // Nothing on the text screen in graphics mode.
  EXPECT_EQ(cell_code(s, 5, 3), 0x0020);
  EXPECT_EQ(cell_attr(s, 5, 3), 0xE1);
}

TEST(CellBoxGraphics, OneColumnDrawsNothingOneRowIsPutInOrder) {
  EXPECT_TRUE(same_picture(Picture{}, draw({}, [] { draw_cell_box(5, 3, 5, 9, 0); })));
  Picture row;
  // Left and right meet as well, at 8 * 5 = 40 and 8 * (6 - 1) = 40. The lower colour is painted
  // last, so the whole column ends in colour 1.
  row.edges(40, 32, 40, 48, 2, 1);  // top 16 * 3 = 48 and bottom 16 * 2 = 32 cross over
  EXPECT_TRUE(same_picture(row, draw({}, [] { draw_cell_box(5, 3, 6, 3, 0); })));
}

// ---- title lettering ----

TEST(TitleLettering, ShadowThenFaceAtTheCell) {
  // Compared with the same glyphs drawn by hand. From the cell's corner the shadow is 6 right and
  // 2 down, the face 3 right and level. The shadow must come first, or it would cover parts of the
  // face.
  Screen title = draw({}, [] { draw_title_lettering(3, 2, kMondai); });
  Screen direct = draw({}, [] {
    // Cell (3, 2) is pixel (16, 16); shadow black bold, face cyan bold, 16 pixels apart.
    kanji_glyph_draw(kMondai, 22, 18, 24);
    kanji_glyph_draw(kMondai + 2, 38, 18, 24);
    kanji_glyph_draw(kMondai, 19, 16, 21);
    kanji_glyph_draw(kMondai + 2, 35, 16, 21);
  });
  EXPECT_TRUE(same_planes(title, direct));
  // Two empty screens would also be equal, so the colours are counted to prove that something was
  // drawn: 5 for the face and 8 for the shadow.
  int face = 0, shadow = 0;
  for (int y = 16; y < 36; ++y)
    for (int x = 16; x < 60; ++x) {
      face += pixel(title, 0, x, y) == 5;
      shadow += pixel(title, 0, x, y) == 8;
    }
  // 問 is JIS 4C64h: its dots, when the character generator has them, show in both colours.
  const uint8_t* dots = machine::font_kanji(0x2C, 0x64);
  // A font without this character has only zero bytes for it, and then there are no dots to count.
  if (std::any_of(dots, dots + 32, [](uint8_t b) { return b != 0; })) {
    EXPECT_GT(face, 20);
    EXPECT_GT(shadow, 5);
  }
  // In graphics mode the title leaves the text screen as it was after the start.
  EXPECT_TRUE(same_text(title, draw({}, [] {})));
}

TEST(TitleLettering, SingleByteCharactersLeaveACellWideGap) {
  Screen title = draw({}, [] { draw_title_lettering(1, 1, "A\x96\xE2 "); });
  Screen direct = draw({}, [] {
    // The letter A is not drawn but moves the next character 8 pixels to the right: 6 + 8 for the
    // shadow and 3 + 8 for the face. The blank at the end draws nothing.
    kanji_glyph_draw(kMondai, 6 + 8, 2, 24);
    kanji_glyph_draw(kMondai, 3 + 8, 0, 21);
  });
  EXPECT_TRUE(same_planes(title, direct));
}

TEST(TitleLettering, LeadByteAtTheEndIsNotFollowed) {
  // Followed by a string that would be drawn if the walk stepped over the terminating zero.
  static const char text[] = "\x96\xE2\x96\0\x91\xE8";
  // Only the first character may appear. The single lead byte after it draws nothing and ends the
  // walk.
  Screen title = draw({}, [] { draw_title_lettering(1, 1, text); });
  Screen direct = draw({}, [] {
    kanji_glyph_draw(kMondai, 6, 2, 24);
    kanji_glyph_draw(kMondai, 3, 0, 21);
  });
  EXPECT_TRUE(same_planes(title, direct));
}

// In text mode the title takes two cells per character in reversed colour 5, A5h, and the cell
// after it keeps E1h.
TEST(TitleLettering, ReversedCyanTextWithoutGraphics) {
  Screen s = draw({"/G"}, [] { draw_title_lettering(3, 2, kMondai); });
  for (int c = 3; c <= 6; ++c) EXPECT_EQ(cell_attr(s, c, 2), 0xA5) << c;
  EXPECT_EQ(cell_attr(s, 7, 2), 0xE1);
  EXPECT_EQ(cell_code(s, 3, 2) | 0x8000, cell_code(s, 4, 2));
  EXPECT_NE(cell_code(s, 3, 2), 0x0020);
}

TEST(TitleLettering, OffTheScreenDrawsNothing) {
  // Runs in graphics mode and then in text mode, as each has its own way of drawing the title.
  for (const std::vector<std::string>& args : {std::vector<std::string>{}, {"/G"}}) {
    // The reference is made anew for each mode, because both screens are compared with it.
    Screen blank = draw(args, [] {});
    // One step outside on each side: column 0 and 81, row 0 and 26.
    const std::array<std::array<int16_t, 2>, 4> cells = {{{0, 5}, {81, 5}, {5, 0}, {5, 26}}};
    for (const auto& cell : cells) {
      Screen s = draw(args, [&] { draw_title_lettering(cell[0], cell[1], kMondai); });
      EXPECT_TRUE(same_planes(blank, s)) << cell[0] << "," << cell[1];
      EXPECT_TRUE(same_text(blank, s)) << cell[0] << "," << cell[1];
    }
  }
}

// ---- copy_substring ----

TEST(CopySubstring, Cases) {
  struct Case {
    const char* source;
    int16_t start, count;
    const char* result;
    int16_t answer;
  };
  // A negative start uses up part of the count: -2 with 4 leaves the first two characters. The
  // answer can be negative with an empty result, as -5 with 3 gives -2 and a count of -4 gives -4,
  // so a caller has to treat any answer below 1 as empty. A start at or past the end gives 0.
  const Case cases[] = {
      {"A:\\TOOLS\\", 0, 3, "A:\\", 3}, {"A:", 0, 3, "A:", 2},      {"ABCDEF", 2, 3, "CDE", 3},
      {"ABCDEF", 6, 3, "", 0},          {"ABCDEF", 9, 3, "", 0},    {"", 0, 3, "", 0},
      {"ABCDEF", -2, 4, "AB", 2},       {"ABCDEF", -5, 3, "", -2},  {"ABCDEF", 1, 0, "", 0},
      {"ABCDEF", 1, -4, "", -4},        {"ABCDEF", 4, 10, "EF", 2},
  };
  for (const Case& c : cases) {
    char destination[32];
    // Filled with # so that a missing end of string shows up in the comparison instead of being
    // hidden by a zero that happened to be there.
    std::memset(destination, '#', sizeof destination);
    const int16_t answer = copy_substring(destination, c.source, c.start, c.count);
    EXPECT_EQ(answer, c.answer) << c.source << " " << c.start << " " << c.count;
    EXPECT_STREQ(destination, c.result) << c.source << " " << c.start << " " << c.count;
    EXPECT_EQ(destination[31], '#');
  }
}

}  // namespace
