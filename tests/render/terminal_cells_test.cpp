#include "render/terminal_cells.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "machine/font_rom.h"

#include "screen_writer.h"

namespace {

using machine::DisplaySnapshot;
using render::Rgb;
using render::TerminalCell;
using render::TerminalScreen;
using render_test::fill_rect;
using render_test::put_text;

constexpr Rgb kBlack{0, 0, 0}, kWhite{255, 255, 255}, kGrey{102, 102, 102}, kLight{170, 170, 170},
    kDark{34, 34, 34};

// Text on, graphics off, blank text screen in white, cursor hidden.
std::unique_ptr<DisplaySnapshot> text_scene() {
  auto s = std::make_unique<DisplaySnapshot>();
  s->text_code.fill(0x0020);
  s->text_attr.fill(0xE1);
  s->cursor_shown = false;
  return s;
}

// As the framework's graphics sheet: grey background (code 0), dark grey 1, light grey 2, white 7.
std::unique_ptr<DisplaySnapshot> graphics_scene() {
  auto s = text_scene();
  s->graphics_display = true;
  s->analog_mode = true;
  s->analog_palette[0] = {6, 6, 6};
  s->analog_palette[1] = {2, 2, 2};
  s->analog_palette[2] = {10, 10, 10};
  s->analog_palette[7] = {15, 15, 15};
  return s;
}

std::unique_ptr<TerminalScreen> cells(const DisplaySnapshot& s) {
  auto out = std::make_unique<TerminalScreen>();
  render::terminal_cells(s, *out);
  return out;
}

std::string text(const TerminalCell& c) {
  return std::string(c.text.data(), c.text_len);
}

// The characters of row `row`, columns first..last, joined.
std::string row_text(const TerminalScreen& s, int row, int first, int last) {
  std::string out;
  for (int c = first; c <= last; ++c) out += text(s.at(row, c));
  return out;
}

TEST(TerminalCells, TextColoursReverseSecretAndUnderline) {
  // Besides its colours, a cell says in bold, underline and reverse what colour alone would say:
  // yellow (the highlight) is bold, red (a missed answer, a failed verdict) underlined.
  struct Case {
    uint8_t attr;
    std::string shown;
    Rgb fg, bg;
    bool underline, bold = false, reverse = false;
  };
  const Case cases[] = {
      {0x01, "A", kBlack, kBlack, false},                      // black on the black screen
      {0x21, "A", {0, 0, 255}, kBlack, false},                 // bit 5 blue
      {0x41, "A", {255, 0, 0}, kBlack, true},                  // bit 6 red, underlined
      {0x81, "A", {0, 255, 0}, kBlack, false},                 // bit 7 green
      {0xC1, "A", {255, 255, 0}, kBlack, false, true},         // yellow, bold
      {0xE1, "A", kWhite, kBlack, false},                      // white
      {0xA5, "A", kBlack, {0, 255, 255}, false, false, true},  // reverse: a cyan box
      {0x40, " ", kBlack, kBlack, false},                      // secret: blank
      {0x44, " ", kBlack, {255, 0, 0}, false, false, true},    // secret + reverse: a red block
      {0xE9, "A", kWhite, kBlack, true},                       // underline
      {0xE8, " ", kWhite, kBlack, true},                       // secret keeps the underline
  };
  for (const Case& c : cases) {
    auto s = text_scene();
    s->text_code[0] = 'A';
    s->text_attr[0] = c.attr;
    auto out = cells(*s);
    const TerminalCell& cell = out->at(0, 0);
    SCOPED_TRACE(testing::Message() << "attr " << std::hex << int{c.attr});
    EXPECT_EQ(text(cell), c.shown);
    if (c.shown != " " || c.underline) {
      EXPECT_EQ(cell.fg, c.fg);
    }
    EXPECT_EQ(cell.bg, c.bg);
    EXPECT_EQ(cell.underline, c.underline);
    EXPECT_EQ(cell.bold, c.bold);
    EXPECT_EQ(cell.reverse, c.reverse);
    EXPECT_EQ(cell.width, 1);
  }
}

TEST(TerminalCells, TwoCellCharactersAndTheYenSign) {
  auto s = text_scene();
  put_text(*s, 3, 10, "問題", 0xC1);
  s->text_code[3 * 80 + 20] = 0x5C;
  put_text(*s, 3, 79, "法", 0xE1);  // begun in column 80: its left half only
  auto out = cells(*s);
  EXPECT_EQ(text(out->at(3, 10)), "問");
  EXPECT_EQ(out->at(3, 10).width, 2);
  EXPECT_EQ(out->at(3, 11).width, 0);
  EXPECT_EQ(out->at(3, 11).text_len, 0);
  EXPECT_EQ(out->at(3, 11).fg, (Rgb{255, 255, 0}));
  EXPECT_EQ(text(out->at(3, 12)), "題");
  EXPECT_EQ(text(out->at(3, 20)), "¥");
  EXPECT_EQ(text(out->at(3, 79)), "法");
  EXPECT_EQ(out->at(3, 79).width, 1);
}

TEST(TerminalCells, CursorOnlyWhenShownAndOnTheLeftOfAWideCharacter) {
  auto s = text_scene();
  put_text(*s, 2, 4, "問", 0xE1);
  s->cursor_offset = (2 * 80 + 5) * 2;  // the right half
  EXPECT_EQ(cells(*s)->cursor_row, -1);
  s->cursor_shown = true;
  auto out = cells(*s);
  EXPECT_EQ(out->cursor_row, 2);
  EXPECT_EQ(out->cursor_col, 4);
  s->text_display = false;
  EXPECT_EQ(cells(*s)->cursor_row, -1);
}

TEST(TerminalCells, TextTakesTheGraphicsColourBehindIt) {
  auto s = graphics_scene();
  fill_rect(*s, 0, 0, 0, 639, 399, 0);
  fill_rect(*s, 0, 80, 0, 87, 15, 7);  // cell (0, 10) white
  fill_rect(*s, 0, 88, 0, 95, 9, 1);   // cell (0, 11): ten of sixteen lines dark
  put_text(*s, 0, 10, "AB", 0x41);
  put_text(*s, 0, 12, "C", 0x45);
  auto out = cells(*s);
  EXPECT_EQ(out->at(0, 10).bg, kWhite);
  EXPECT_EQ(out->at(0, 11).bg, kDark);
  EXPECT_EQ(out->at(0, 12).bg, (Rgb{255, 0, 0}));  // reversed: a red box
  EXPECT_EQ(out->at(0, 12).fg, kGrey);             // the strokes show what lies behind
  EXPECT_EQ(out->at(5, 5).bg, kGrey);
  // The page shown is the one named, and the text display off shows the plane alone.
  s->text_display = false;
  EXPECT_EQ(text(cells(*s)->at(0, 12)), " ");
}

// A raised box as the framework draws it: light top and left edges, dark bottom and right ones,
// each on the first pixel row or column of a cell.
void raised_box(DisplaySnapshot& s, int x1, int y1, int x2, int y2) {
  fill_rect(s, 0, x1, y1, x2, y1, 2);
  fill_rect(s, 0, x1, y1, x1, y2, 2);
  fill_rect(s, 0, x1, y2, x2, y2, 1);
  fill_rect(s, 0, x2, y1, x2, y2, 1);
}

TEST(TerminalCells, FramesOfThePlaneBecomeBoxDrawingCharacters) {
  auto s = graphics_scene();
  raised_box(*s, 16, 32, 64, 96);       // cells columns 2-8, rows 2-6
  fill_rect(*s, 0, 40, 32, 40, 96, 2);  // a divider from the top edge to the bottom one
  fill_rect(*s, 0, 16, 64, 64, 64, 2);  // and a rule across, crossing it
  auto out = cells(*s);
  EXPECT_EQ(row_text(*out, 2, 1, 9), " ┌──┬──┐ ");
  EXPECT_EQ(row_text(*out, 3, 1, 9), " │  │  │ ");
  EXPECT_EQ(row_text(*out, 4, 1, 9), " ├──┼──┤ ");
  EXPECT_EQ(row_text(*out, 5, 1, 9), " │  │  │ ");
  EXPECT_EQ(row_text(*out, 6, 1, 9), " └──┴──┘ ");
  EXPECT_EQ(out->at(2, 3).fg, kLight);
  EXPECT_EQ(out->at(6, 3).fg, kDark);
  EXPECT_EQ(out->at(2, 3).bg, kGrey);
  // Lines one pixel inside a cell, as with the answer sheet's margins, read the same.
  auto m = graphics_scene();
  raised_box(*m, 9, 33, 63, 95);
  EXPECT_EQ(row_text(*cells(*m), 2, 0, 8), " ┌─────┐ ");
  EXPECT_EQ(row_text(*cells(*m), 5, 0, 8), " └─────┘ ");
}

TEST(TerminalCells, BlankTextOverALineShowsItOnlyInLongGaps) {
  auto s = graphics_scene();
  fill_rect(*s, 0, 0, 16, 639, 16, 1);  // a line at the top of row 1
  put_text(*s, 1, 2, "A B  C", 0xE1);
  put_text(*s, 1, 12, "D", 0xE1);
  auto out = cells(*s);
  EXPECT_EQ(row_text(*out, 1, 0, 13), "──A B  C────D─");
  s->text_attr.fill(0xE0);  // secret text shows the plane as blank cells do
  EXPECT_EQ(row_text(*cells(*s), 1, 0, 4), "─────");
}

TEST(TerminalCells, OtherShapesBecomeBlocks) {
  struct Case {
    int x1, y1, x2, y2;  // inside cell (2, 2): x 16-23, y 32-47
    std::string shown;
  };
  const Case cases[] = {
      {16, 32, 23, 38, "▀"}, {16, 41, 23, 47, "▄"}, {16, 32, 18, 47, "▌"}, {21, 32, 23, 47, "▐"},
      {16, 32, 19, 39, "▘"}, {20, 40, 23, 47, "▗"}, {16, 32, 23, 33, " "},
  };
  for (const Case& c : cases) {
    auto s = graphics_scene();
    fill_rect(*s, 0, c.x1, c.y1, c.x2, c.y2, 7);
    // A few stray pixels elsewhere in the cell make it more than lines.
    const int stray = c.x1 == 16 ? 23 : 16;
    fill_rect(*s, 0, stray, 47, stray, 47, 7);
    auto out = cells(*s);
    SCOPED_TRACE(c.shown);
    EXPECT_EQ(text(out->at(2, 2)), c.shown);
    if (c.shown != " ") {
      EXPECT_EQ(out->at(2, 2).fg, kWhite);
    }
    EXPECT_EQ(out->at(2, 2).bg, kGrey);
  }
  // A cell mostly covered takes the cover as its background.
  auto s = graphics_scene();
  fill_rect(*s, 0, 16, 32, 23, 43, 7);
  auto out = cells(*s);
  EXPECT_EQ(out->at(2, 2).bg, kWhite);
  EXPECT_EQ(text(out->at(2, 2)), "▄");
  EXPECT_EQ(out->at(2, 2).fg, kGrey);
}

// Draws full-width letters (JIS row 3 codes) from pixel (x, y) as the framework's large lettering
// does: the shadow in colour 1 three pixels right and two down, then the bold face in colour 7.
void draw_lettering(DisplaySnapshot& s, int x, int y, const std::vector<uint8_t>& codes) {
  for (int layer = 0; layer < 2; ++layer) {
    for (size_t i = 0; i < codes.size(); ++i) {
      const uint8_t* glyph = machine::font_kanji(0x03, codes[i]);
      for (int line = 0; line < 16; ++line) {
        const int dots = glyph[2 * line] << 8 | glyph[2 * line + 1];
        const int bold = (dots | dots << 1 | dots >> 15) & 0xFFFF;
        for (int d = 0; d < 16; ++d) {
          if (!(bold >> (15 - d) & 1)) continue;
          const int px = x + 16 * static_cast<int>(i) + d + (layer == 0 ? 3 : 0);
          const int py = y + line + (layer == 0 ? 2 : 0);
          fill_rect(s, 0, px, py, px, py, layer == 0 ? 1 : 7);
        }
      }
    }
  }
}

// The large lettering reads as its letters, each on the two cells it mostly covers; a shape that
// is not a word of them stays blocks.
TEST(TerminalCells, LargeLetteringBecomesItsLetters) {
  struct Case {
    std::vector<uint8_t> codes;  // JIS row 3: 41h 'Ａ'..., 61h 'ａ'...
    int x;
    std::string shown;  // row 1 from column (x + 4) / 8, two cells a letter; empty: not letters
  } cases[] = {
      {{0x44, 0x72, 0x65, 0x6C}, 35, "Ｄｒｅｌ"},
      {{0x41, 0x31}, 80, "Ａ１"},
      {{0x41, 0x31}, 86, "Ａ１"},
      {{0x41}, 80, ""},  // one letter alone is no word
  };
  for (const Case& c : cases) {
    auto s = graphics_scene();
    draw_lettering(*s, c.x, 16, c.codes);
    auto out = cells(*s);
    const int col = (c.x + 4) / 8;
    const std::string shown =
        row_text(*out, 1, col, col + 2 * static_cast<int>(c.codes.size()) - 1);
    SCOPED_TRACE(c.x);
    if (c.shown.empty()) {
      EXPECT_EQ(shown.find("Ａ"), std::string::npos) << shown;
      continue;
    }
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(out->at(1, col).fg, kWhite);
    EXPECT_EQ(out->at(1, col).bg, kGrey);
    EXPECT_EQ(out->at(1, col).width, 2);
    // The shadow's cells past the word are blank.
    EXPECT_EQ(text(out->at(1, col + 2 * static_cast<int>(c.codes.size()))), " ");
  }
  // A letter with one dot missing is not the letter, and what is left is no word.
  auto s = graphics_scene();
  draw_lettering(*s, 35, 16, {0x44, 0x72});
  const uint8_t* d = machine::font_kanji(0x03, 0x44);
  int line = 0;
  while (line < 16 && d[2 * line] == 0 && d[2 * line + 1] == 0) ++line;
  ASSERT_LT(line, 16);
  const int dots = d[2 * line] << 8 | d[2 * line + 1];
  const int first = __builtin_clz(static_cast<unsigned>(dots) << 16);
  fill_rect(*s, 0, 35 + first, 16 + line, 35 + first, 16 + line, 0);
  auto out = cells(*s);
  const std::string shown = row_text(*out, 1, 4, 7);
  EXPECT_EQ(shown.find("Ｄ"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("ｒ"), std::string::npos) << shown;
}

TEST(TerminalCells, TwentyRowMode) {
  auto s = graphics_scene();
  s->rows = 20;
  fill_rect(*s, 0, 0, 20, 639, 20, 2);  // the top line of row 1 (20 lines a row)
  auto out = cells(*s);
  EXPECT_EQ(out->rows, 20);
  EXPECT_EQ(text(out->at(1, 5)), "─");
  EXPECT_EQ(text(out->at(2, 5)), " ");
  EXPECT_EQ(out->at(22, 5).bg, kBlack);
}

}  // namespace
