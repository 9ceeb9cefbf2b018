#include "host/terminal/screen_writer.h"

#include "host/terminal/glyph_width.h"

namespace host {

namespace {

constexpr int kColumns = machine::kTextColumns;
constexpr int kRows = machine::kTextRows;
constexpr size_t kShortUpdate = 256;

char32_t decode(const render::TerminalCell& cell) {
  const auto* s = reinterpret_cast<const unsigned char*>(cell.text.data());
  const int n = cell.text_len;
  if (n == 0) return U' ';
  if (n == 1) return s[0];
  if (n == 2) return (s[0] & 0x1Fu) << 6 | (s[1] & 0x3Fu);
  if (n == 3) return (s[0] & 0x0Fu) << 12 | (s[1] & 0x3Fu) << 6 | (s[2] & 0x3Fu);
  return (s[0] & 0x07u) << 18 | (s[1] & 0x3Fu) << 12 | (s[2] & 0x3Fu) << 6 | (s[3] & 0x3Fu);
}

}  // namespace

bool ScreenWriter::same_look(const render::TerminalCell& a, const render::TerminalCell& b) const {
  if (a == b) return true;
  // A blank shows its background only (and without colours, not even that).
  return a.blank() && b.blank() && a.width == b.width && !a.underline && !b.underline &&
         a.reverse == b.reverse && (mode_ == ColourMode::none || a.bg == b.bg);
}

bool ScreenWriter::plain_blank(const render::TerminalCell& cell) {
  return cell.blank() && cell.width == 1 && !cell.underline;
}

void ScreenWriter::clear_in_background(std::string& out, const render::TerminalScreen& next,
                                       int rows) {
  // The commonest background of the plain blanks: the screen cleared in it shows them all.
  std::vector<std::pair<render::TerminalCell, int>> grounds;
  for (int row = 0; row < rows; ++row) {
    for (int col = 0; col < kColumns; ++col) {
      const render::TerminalCell& cell = next.at(row, col);
      if (!plain_blank(cell)) continue;
      size_t i = 0;
      while (i < grounds.size() && !same_look(grounds[i].first, cell)) ++i;
      if (i == grounds.size()) grounds.push_back({cell, 0});
      ++grounds[i].second;
    }
  }
  size_t best = 0;
  for (size_t i = 1; i < grounds.size(); ++i) {
    if (grounds[i].second > grounds[best].second) best = i;
  }
  render::TerminalCell ground;
  if (!grounds.empty()) ground = grounds[best].first;
  ground.fg = ground.bg;
  set_style(out, ground);
  out += output_.clear;
  for (render::TerminalCell& cell : shown_.cells) cell = ground;
  valid_ = true;
}

void ScreenWriter::lines(std::string& out, bool on) {
  if (lines_on_ == on) return;
  out += on ? output_.start_lines : output_.end_lines;
  lines_on_ = on;
}

void ScreenWriter::invalidate() {
  valid_ = false;
  fg_known_ = bg_known_ = underline_known_ = bold_known_ = reverse_known_ = false;
  cursor_visible_ = -1;
}

void ScreenWriter::move_to(std::string& out, int row, int col) {
  if (cursor_row_ == row && cursor_col_ == col) return;
  if (cursor_row_ == row) {
    output_.append_column(out, row, col);
  } else {
    output_.append_move(out, row, col);
  }
  cursor_row_ = row;
  cursor_col_ = col;
}

namespace {

void add_param(std::string& params, std::string_view p) {
  if (!params.empty()) params += ';';
  params += p;
}

}  // namespace

std::string ScreenWriter::plain_attributes(const render::TerminalCell& cell) {
  // Without colours, only the attributes every terminal knows since the VT100 (0, 1, 4, 7): one
  // to go off resets them all, and those that stay are set again. A reversed cell is reverse
  // video; the colours are the terminal's own.
  std::string params;
  const bool bold = cell.blank() && bold_known_ ? bold_ : cell.bold;
  const bool known = underline_known_ && bold_known_ && reverse_known_;
  const bool off =
      !known || (underline_ && !cell.underline) || (bold_ && !bold) || (reverse_ && !cell.reverse);
  if (off) add_param(params, "0");
  if (cell.underline && (off || !underline_)) add_param(params, "4");
  if (bold && (off || !bold_)) add_param(params, "1");
  if (cell.reverse && (off || !reverse_)) add_param(params, "7");
  underline_known_ = bold_known_ = reverse_known_ = true;
  underline_ = cell.underline;
  bold_ = bold;
  reverse_ = cell.reverse;
  return params;
}

std::string ScreenWriter::coloured_attributes(const render::TerminalCell& cell) {
  // The foreground (and bold) of a blank without underline shows nowhere.
  const bool need_fg = !cell.blank() || cell.underline;
  const CellColours colours = terminal_colours(mode_, cell.fg, cell.bg, need_fg);
  std::string params;
  if (!underline_known_ || underline_ != cell.underline) {
    add_param(params, cell.underline ? "4" : "24");
    underline_known_ = true;
    underline_ = cell.underline;
  }
  if (!cell.blank() && (!bold_known_ || bold_ != cell.bold)) {
    add_param(params, cell.bold ? "1" : "22");
    bold_known_ = true;
    bold_ = cell.bold;
  }
  if (need_fg && (!fg_known_ || !(fg_ == colours.fg))) {
    std::string p;
    append_colour(p, mode_, colours.fg, false);
    add_param(params, p);
    fg_known_ = true;
    fg_ = colours.fg;
  }
  if (!bg_known_ || !(bg_ == colours.bg)) {
    std::string p;
    append_colour(p, mode_, colours.bg, true);
    add_param(params, p);
    bg_known_ = true;
    bg_ = colours.bg;
  }
  return params;
}

void ScreenWriter::set_style(std::string& out, const render::TerminalCell& cell) {
  const std::string params =
      mode_ == ColourMode::none ? plain_attributes(cell) : coloured_attributes(cell);
  if (params.empty()) return;
  out += "\x1b[";
  out += params;
  out += 'm';
}

bool ScreenWriter::style_matches(const render::TerminalCell& cell) const {
  const bool need_fg = !cell.blank() || cell.underline;
  if (!underline_known_ || cell.underline != underline_) return false;
  if (!cell.blank() && (!bold_known_ || cell.bold != bold_)) return false;
  if (mode_ == ColourMode::none) return reverse_known_ && cell.reverse == reverse_;
  const CellColours colours = terminal_colours(mode_, cell.fg, cell.bg, need_fg);
  if (!bg_known_ || !(colours.bg == bg_)) return false;
  return !need_fg || (fg_known_ && colours.fg == fg_);
}

void ScreenWriter::fill_gap(std::string& out, int row, int col) {
  // A few unchanged cells between the cursor and the next change cost less written again than a
  // move, when they are plain ASCII in the colours set now.
  const int from = cursor_col_;
  if (cursor_row_ != row || from < 0 || from >= col || col - from > 4) return;
  for (int c = from; c < col; ++c) {
    const render::TerminalCell& cell = shown_.at(row, c);
    const auto ch = static_cast<unsigned char>(cell.text[0]);
    if (cell.width != 1 || cell.text_len != 1 || ch < 0x20 || ch > 0x7E) return;
    if (!style_matches(cell)) return;
  }
  for (int c = from; c < col; ++c) {
    const char ch = shown_.at(row, c).text[0];
    if (ch != ' ') lines(out, false);
    out += ch;
  }
  cursor_col_ = col;
}

bool ScreenWriter::second_cell_blank(const render::TerminalCell& cell, int row, int col) const {
  if (!valid_) return false;
  const render::TerminalCell& left = shown_.at(row, col);
  const render::TerminalCell& right = shown_.at(row, col + 1);
  if (!(right.bg == cell.bg) || right.underline != cell.underline ||
      right.reverse != cell.reverse) {
    return false;
  }
  // A character drawn here the same way before left the second cell blank (or covered it).
  if (left.width == 2) {
    return left.bg == cell.bg && left.underline == cell.underline && left.reverse == cell.reverse &&
           may_draw_other_width(decode(left));
  }
  // A blank of its own (drawn again after whatever stood left of it).
  return right.width == 1 && right.blank();
}

void ScreenWriter::put_cell(std::string& out, const render::TerminalCell& cell, int row, int col,
                            int width, bool run_goes_on) {
  move_to(out, row, col);
  set_style(out, cell);
  const std::string_view text(cell.text.data(), cell.text_len);
  const char32_t ch = decode(cell);
  if (cell.text_len == 0 || cell.blank()) {
    // A blank is a blank in the line-drawing set too.
    out += width == 2 ? "  " : " ";
    cursor_col_ = col + width;
    return;
  }
  // Where the terminal draws box characters two wide, its line-drawing set draws them in one.
  const char line = width == 1 && ambiguous_ == AmbiguousWidth::wide ? output_.line_character(ch)
                                                                     : static_cast<char>(0);
  if (line != 0) {
    lines(out, true);
    out += line;
    cursor_col_ = col + 1;
    return;
  }
  lines(out, false);
  if (may_draw_other_width(ch) && ambiguous_ != AmbiguousWidth::narrow) {
    if (width == 2) {
      // Blank both cells, then the character on them: in a terminal that draws it one column
      // wide the second cell stays blank, in one that draws it two wide it covers both. The
      // second cell may be blank in these colours already.
      if (!second_cell_blank(cell, row, col)) {
        out += "  ";
        cursor_col_ = col + 2;
        move_to(out, row, col);
      }
    } else {
      // It may have covered the next cell too: that one is drawn again after it.
      redraw_col_ = col + 1;
    }
    out += text;
    cursor_col_ = -1;
    return;
  }
  const int columns = glyph_columns(ch);
  if (columns == width) {
    out += text;
  } else if (columns == 1 && width == 2) {
    out += text;
    // At the end of a run the blank can stay where the same character drawn narrow left one.
    if (!run_goes_on && ambiguous_ == AmbiguousWidth::narrow && may_draw_other_width(ch) &&
        second_cell_blank(cell, row, col)) {
      cursor_col_ = col + 1;
      return;
    }
    out += ' ';
  } else {
    // Nothing a terminal can show in these cells.
    out += width == 2 ? "? " : "?";
  }
  cursor_col_ = col + width;
}

bool ScreenWriter::start_full_repaint(std::string& out, const render::TerminalScreen& next,
                                      int rows) {
  out += output_.reset;
  fg_known_ = bg_known_ = false;
  underline_known_ = bold_known_ = reverse_known_ = true;
  underline_ = bold_ = reverse_ = false;
  if (output_.erases_in_colour || mode_ == ColourMode::none) {
    clear_in_background(out, next, rows);
    return false;
  }
  out += output_.clear;
  return true;
}

int ScreenWriter::erase_blanks(std::string& out, const render::TerminalScreen& next, int row,
                               int col, bool full) {
  const render::TerminalCell& cell = next.at(row, col);
  int end = col + 1;
  while (end < kColumns && plain_blank(next.at(row, end)) && same_look(next.at(row, end), cell) &&
         (full || end == redraw_col_ || !same_look(shown_.at(row, end), next.at(row, end)))) {
    ++end;
  }
  // Erased, the cursor stays: the next change needs a move (unless it is far anyway).
  std::string erase;
  output_.append_erase(erase, end - col);
  std::string after;
  if (end < kColumns && !same_look(shown_.at(row, end), next.at(row, end))) {
    output_.append_column(after, row, end);
  }
  if (erase.size() + after.size() >= static_cast<size_t>(end - col)) return col;
  move_to(out, row, col);
  set_style(out, cell);
  out += erase;
  for (int i = col; i < end; ++i) shown_.at(row, i) = next.at(row, i);
  return end;
}

void ScreenWriter::place_cursor(std::string& out, const render::TerminalScreen& next, int rows) {
  const bool want_cursor = next.cursor_row >= 0 && next.cursor_row < rows;
  if (want_cursor) {
    if (!out.empty() || shown_cursor_row_ != next.cursor_row ||
        shown_cursor_col_ != next.cursor_col || cursor_visible_ != 1) {
      cursor_row_ = -1;
      move_to(out, next.cursor_row, next.cursor_col);
    }
    if (cursor_visible_ != 1) out += output_.show_cursor;
    cursor_visible_ = 1;
  } else if (cursor_visible_ != 0) {
    out += output_.hide_cursor;
    cursor_visible_ = 0;
  }
  shown_cursor_row_ = next.cursor_row;
  shown_cursor_col_ = next.cursor_col;
}

std::string ScreenWriter::update(const render::TerminalScreen& next, int rows) {
  std::string body;
  cursor_row_ = cursor_col_ = -1;
  const int shown_rows = rows < kRows ? rows : kRows;
  const bool full = !valid_ && start_full_repaint(body, next, shown_rows);
  const bool can_erase = output_.erases_in_colour && !output_.ech_format.empty();
  for (int row = 0; row < shown_rows; ++row) {
    redraw_col_ = -1;
    for (int col = 0; col < kColumns;) {
      const render::TerminalCell& cell = next.at(row, col);
      const int width = cell.width == 2 && col + 1 < kColumns ? 2 : 1;
      bool changed = full || col == redraw_col_;
      for (int i = 0; i < width && !changed; ++i) {
        changed = !same_look(shown_.at(row, col + i), next.at(row, col + i));
      }
      if (changed && can_erase && plain_blank(cell)) {
        const int after = erase_blanks(body, next, row, col, full);
        if (after != col) {
          col = after;
          continue;
        }
      }
      if (changed) {
        fill_gap(body, row, col);
        bool goes_on = col + width < kColumns && (full || col + width == redraw_col_);
        for (int i = col + width; i < col + 2 * width && i < kColumns && !goes_on; ++i) {
          goes_on = !same_look(shown_.at(row, i), next.at(row, i));
        }
        put_cell(body, cell, row, col, width, goes_on);
        for (int i = 0; i < width; ++i) shown_.at(row, col + i) = next.at(row, col + i);
      }
      col += width;
    }
  }
  lines(body, false);
  valid_ = true;
  place_cursor(body, next, shown_rows);
  shown_.rows = next.rows;
  shown_.cursor_row = next.cursor_row;
  shown_.cursor_col = next.cursor_col;
  // A short update goes out in one write, which terminals take in one piece; a longer one is
  // one synchronized update.
  if (body.empty() || body.size() <= kShortUpdate) return body;
  return output_.begin_update + body + output_.end_update;
}

std::string ScreenWriter::message(std::string_view text, int columns) {
  invalidate();
  std::string out = output_.begin_update + output_.reset + output_.clear;
  if (output_.ansi_cup) {
    out += "\x1b[H";
  } else {
    output_.append_move(out, 0, 0);
  }
  out += output_.hide_cursor;
  cursor_visible_ = 0;
  if (columns < 1) columns = 1;
  // Whole characters that fit in the columns but the last.
  int used = 0;
  for (size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    const size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    if (i + n > text.size()) break;
    render::TerminalCell cell;
    cell.text_len = static_cast<uint8_t>(n);
    for (size_t k = 0; k < n; ++k) cell.text[k] = text[i + k];
    const int w = glyph_columns(decode(cell));
    if (w < 0 || used + w > columns - 1) break;
    out.append(text.substr(i, n));
    used += w;
    i += n;
  }
  out += output_.end_update;
  return out;
}

}  // namespace host
