#include "render/text_dump.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <vector>

#include "render/text_cells.h"

namespace {

using machine::DisplaySnapshot;

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A screen of blanks (code 0020h, attribute E1h) with a few cells set.
std::unique_ptr<DisplaySnapshot> blank_screen() {
  auto s = std::make_unique<DisplaySnapshot>();
  s->text_code.fill(0x0020);
  s->text_attr.fill(0xE1);
  return s;
}

void put(DisplaySnapshot& s, int row, int col, std::initializer_list<uint16_t> words) {
  int i = row * 80 + col;
  for (uint16_t w : words) s.text_code[i++] = w;
}

TEST(TextDump, RowsShowCharactersAsThePc9801Does) {
  auto s = blank_screen();
  // A, yen, hiragana a (two cells), a one-cell row-09h character (no Unicode), B, a kanji whose
  // right cell holds an unrelated 'X', a two-cell character with no Unicode (row 0Ch).
  put(*s, 0, 0, {0x0041, 0x005C, 0x2204, 0xA204, 0x2109, 0x0042, 0x2110, 0x0058, 0x210C, 0xA10C});
  // A two-cell character begun in the last column loses its right half; row 2 is unaffected.
  put(*s, 1, 79, {0x2204});
  put(*s, 2, 0, {0x0000, 0x00B1, 0x0095, 0x007F});

  const std::string row0 = render::text_row_utf8(*s, 0);
  EXPECT_EQ(row0, "A¥あ\uFFFDB亜\uFFFD" + std::string(70, ' '));
  EXPECT_EQ(render::text_row_utf8(*s, 1), std::string(79, ' ') + "あ");
  EXPECT_EQ(render::text_row_utf8(*s, 2), " ｱ─ " + std::string(76, ' '));
}

TEST(TextDump, FormatOfTheWholeDump) {
  auto s = blank_screen();
  put(*s, 0, 0, {0x0041, 0x2204, 0xA204});
  s->text_attr[0] = 0x05;
  s->text_attr[1] = 0x45;
  s->text_attr[24 * 80 + 79] = 0x0F;
  s->text_code[24 * 80 + 79] = 0xABCD;  // beyond the screen's rows nothing is dumped
  s->text_code[25 * 80] = 0x0058;
  s->text_attr[25 * 80] = 0x77;

  const std::vector<std::string> lines = lines_of(render::text_dump(*s, 3));
  ASSERT_EQ(lines.size(), 4u + 3 * 25);
  EXPECT_EQ(lines[0], "--- screen 3");
  EXPECT_EQ(lines[26], "--- attributes 3");
  EXPECT_EQ(lines[52], "--- codes 3");
  EXPECT_EQ(lines[78], "--- end 3");

  EXPECT_EQ(lines[1], "Aあ" + std::string(77, ' '));
  for (int r = 2; r <= 24; ++r) EXPECT_EQ(lines[r], std::string(80, ' ')) << r;

  std::string attr0 = "05 45";
  for (int c = 2; c < 80; ++c) attr0 += " E1";
  EXPECT_EQ(lines[27], attr0);
  EXPECT_EQ(lines[27 + 24].substr(lines[27 + 24].size() - 5), "E1 0F");
  EXPECT_EQ(lines[27 + 24].size(), 80u * 3 - 1);

  std::string code0 = "0041 2204 A204";
  for (int c = 3; c < 80; ++c) code0 += " 0020";
  EXPECT_EQ(lines[53], code0);
  EXPECT_EQ(lines[53 + 24].substr(lines[53 + 24].size() - 9), "0020 ABCD");
  EXPECT_EQ(lines[53 + 24].size(), 80u * 5 - 1);

  // The whole text ends with a line end.
  EXPECT_EQ(render::text_dump(*s, 3).back(), '\n');
}

TEST(TextCells, RightCellsKeepTheirOwnAttributes) {
  auto s = blank_screen();
  put(*s, 5, 10, {0x2204, 0x0058});
  s->text_attr[5 * 80 + 10] = 0x41;
  s->text_attr[5 * 80 + 11] = 0x25;
  const render::TextRow row = render::decode_text_row(*s, 5);
  EXPECT_EQ(row[10].kind, render::CellKind::kKanjiLeft);
  EXPECT_EQ(row[11].kind, render::CellKind::kKanjiRight);
  EXPECT_EQ(row[11].code, 0x2204);
  EXPECT_EQ(row[11].attr, 0x25);
  EXPECT_EQ(row[12].kind, render::CellKind::kSingle);
}

}  // namespace
