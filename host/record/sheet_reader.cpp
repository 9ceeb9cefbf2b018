#include "host/record/sheet_reader.h"

#include <string_view>

#include "base/charset/charset.h"
#include "render/text_cells.h"

namespace record {

namespace {

constexpr char32_t kFilledBox = U'■';

// Columns and rows are 1-based as the sheet's layout names them.
std::string cells_text(const render::TextRow& row, int first, int last) {
  std::string out;
  for (int c = first; c <= last; ++c) {
    const render::TextCell& cell = row[static_cast<size_t>(c - 1)];
    if (cell.kind != render::CellKind::kKanjiRight) charset::append_utf8(out, cell.ch);
  }
  return out;
}

int colour(const render::TextCell& cell) {
  return (cell.attr >> 5) & 7;
}

bool starts_with(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// "%2d" as the drill formats a count.
int count_at(const render::TextRow& row, int column) {
  int value = 0;
  bool any = false;
  for (int c = column; c < column + 2; ++c) {
    const char32_t ch = row[static_cast<size_t>(c - 1)].ch;
    if (ch >= U'0' && ch <= U'9') {
      value = value * 10 + static_cast<int>(ch - U'0');
      any = true;
    } else if (ch != U' ' || any) {
      return -1;
    }
  }
  return any ? value : -1;
}

// The practice set from the letter of "【 練習Ａ 】": the drill adds n - 1 to the letter's second
// Shift-JIS byte, so the set is that byte's distance from Ａ's (60h), plus 1.
int practice_set(const render::TextCell& letter) {
  const uint8_t j1 = static_cast<uint8_t>((letter.code & 0xFF) + 0x20);
  const uint8_t j2 = static_cast<uint8_t>(letter.code >> 8);
  if (letter.kind != render::CellKind::kKanjiLeft || j1 != 0x23) return -1;
  const uint16_t sjis = charset::jis_to_sjis(j1, j2);
  return static_cast<uint8_t>((sjis & 0xFF) - 0x60) + 1;
}

}  // namespace

Sheet read_sheet(const machine::DisplaySnapshot& screen) {
  Sheet sheet;
  const render::TextRow title_bar = render::decode_text_row(screen, 0);
  const render::TextRow bank_row = render::decode_text_row(screen, 1);
  const render::TextRow heading = render::decode_text_row(screen, 3);
  const render::TextRow results = render::decode_text_row(screen, 18);
  if (!starts_with(cells_text(heading, 46, 51), "解答欄") ||
      !starts_with(cells_text(results, 46, 57), "【成績結果】")) {
    return sheet;
  }
  sheet.shown = true;
  const std::string label = cells_text(title_bar, 16, 27);
  if (starts_with(label, "【 試  験 】")) {
    sheet.mode = 0;
  } else if (starts_with(label, "【 練習")) {
    sheet.mode = practice_set(title_bar[22]);
  }
  // The title is cut at its first blank; a title of 40 bytes loses its last one to the path.
  std::string title = cells_text(bank_row, 2, 40);
  while (!title.empty() && title.back() == ' ') title.pop_back();
  sheet.title = title;

  for (int q = 0; q < 24; ++q) {
    const bool regulations = q < 12;
    const int row_number = regulations ? q + 5 : q - 7;
    const int entry = regulations ? 48 : 64;
    const render::TextRow row = render::decode_text_row(screen, row_number - 1);
    SheetRow& out = sheet.rows[static_cast<size_t>(q)];
    out.half_colour = regulations ? 4 : 5;
    if (row[static_cast<size_t>(entry - 1)].ch == U'問' &&
        colour(row[static_cast<size_t>(entry - 1)]) == kYellow) {
      sheet.current = q;
    }
    for (int a = 1; a <= 4; ++a) {
      const render::TextCell& cell = row[static_cast<size_t>(entry + 4 + 2 * a - 1)];
      out.box[static_cast<size_t>(a - 1)] = cell.ch == kFilledBox ? colour(cell) : -1;
    }
  }
  const render::TextRow engineering = render::decode_text_row(screen, 19);
  if (starts_with(cells_text(results, 60, 71), "法規正解数:")) {
    sheet.regulations = count_at(results, 72);
  }
  if (starts_with(cells_text(engineering, 60, 71), "工学正解数:")) {
    sheet.engineering = count_at(engineering, 72);
  }
  const std::string verdict = cells_text(render::decode_text_row(screen, 21), 47, 70);
  if (starts_with(verdict, "おめでとう。合格です。")) {
    sheet.verdict = true;
    sheet.passed = true;
  } else if (starts_with(verdict, "残念でした。不合格です。")) {
    sheet.verdict = true;
  }
  return sheet;
}

RowReading read_row(const SheetRow& row, bool highlighted, int bank_answer) {
  RowReading out;
  const int chosen_colour = highlighted ? kYellow : row.half_colour;
  for (int a = 1; a <= 4; ++a) {
    const int c = row.box[static_cast<size_t>(a - 1)];
    if (c == kRed) {
      out.correct = a;
    } else if (c == chosen_colour) {
      out.chosen = a;
    }
  }
  if (out.correct == 0) {
    // No red box: the chosen answer was the correct one, or the variant has none.
    out.correct = bank_answer == 0 ? 0 : out.chosen;
  }
  out.right = out.chosen == out.correct;
  return out;
}

}  // namespace record
