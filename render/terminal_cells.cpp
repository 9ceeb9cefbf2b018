#include "render/terminal_cells.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "machine/font_rom.h"

#include "base/charset/charset.h"
#include "render/text_cells.h"

namespace render {

namespace {

constexpr int kCellWidth = 8;

// Quadrant bits: 1 upper left, 2 upper right, 4 lower left, 8 lower right.
constexpr char32_t kBlocks[16] = {
    U' ',      U'\u2598', U'\u259D', U'\u2580', U'\u2596', U'\u258C', U'\u259E', U'\u259B',
    U'\u2597', U'\u259A', U'\u2590', U'\u259C', U'\u2584', U'\u2599', U'\u259F', U'\u2588',
};

// Arm bits: 1 left, 2 right, 4 up, 8 down; only combinations of a horizontal and a vertical arm.
char32_t junction(unsigned arms) {
  switch (arms) {
    case 1 | 4:
      return U'┘';
    case 1 | 8:
      return U'┐';
    case 1 | 4 | 8:
      return U'┤';
    case 2 | 4:
      return U'└';
    case 2 | 8:
      return U'┌';
    case 2 | 4 | 8:
      return U'├';
    case 3 | 4:
      return U'┴';
    case 3 | 8:
      return U'┬';
    default:
      return U'┼';
  }
}

void set_text(TerminalCell& cell, char32_t c) {
  std::string utf8;
  charset::append_utf8(utf8, c);
  cell.text_len = static_cast<uint8_t>(utf8.size() < cell.text.size() ? utf8.size() : 4);
  for (size_t i = 0; i < cell.text_len; ++i) cell.text[i] = utf8[i];
}

bool shows_nothing(char32_t c) {
  return c == U' ' || c == U'\u3000';
}

// Rows (or columns) that carry thin lines, as bits: each group of neighbours at most three wide.
struct Bands {
  uint32_t bits = 0;
  void add(int i) { bits |= 1u << i; }
  bool empty() const { return bits == 0; }
  bool has(int i) const { return bits >> i & 1; }
  int first() const { return __builtin_ctz(bits); }
  int last() const { return 31 - __builtin_clz(bits); }
  bool thin() const {
    int run = 0;
    for (uint32_t b = bits; b != 0; b >>= 1) {
      run = (b & 1) ? run + 1 : 0;
      if (run > 3) return false;
    }
    return true;
  }
};

// A line of the plane that runs behind a row of text shows in the long gaps of the row only: in
// the blanks between two words (one or two cells) it would strike the text through.
void clear_word_spaces(TerminalScreen& out, int row,
                       const std::array<bool, machine::kTextColumns>& plane) {
  int col = 0;
  while (col < machine::kTextColumns) {
    if (!plane[col]) {
      ++col;
      continue;
    }
    int end = col;
    while (end < machine::kTextColumns && plane[end]) ++end;
    if (col > 0 && end < machine::kTextColumns && end - col <= 2) {
      for (int c = col; c < end; ++c) {
        TerminalCell& cell = out.at(row, c);
        if (cell.text_len == 3 && cell.text[0] == '\xE2' && cell.text[1] == '\x94' &&
            cell.text[2] == '\x80') {  // ─
          set_text(cell, U' ');
          cell.fg = cell.bg;
        }
      }
    }
    col = end;
  }
}

// The colours of a cell (16 palette colours at most): the commonest is its background, the
// next commonest the colour of what is drawn on it.
struct CellColours {
  Rgb bg, fg;
  int distinct = 0;
};

CellColours count_colours(const Frame& graphics, int x0, int y0, int h) {
  Rgb colours[16];
  int counts[16] = {};
  int distinct = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < kCellWidth; ++x) {
      const Rgb p = graphics.pixel(x0 + x, y0 + y);
      int i = 0;
      while (i < distinct && !(colours[i] == p)) ++i;
      if (i == distinct) {
        if (distinct == 16) continue;
        colours[distinct++] = p;
      }
      ++counts[i];
    }
  }
  int bg = 0;
  for (int i = 1; i < distinct; ++i) {
    if (counts[i] > counts[bg]) bg = i;
  }
  if (distinct <= 1) return {colours[bg], colours[bg], distinct};
  int shape = bg == 0 ? 1 : 0;
  for (int i = 0; i < distinct; ++i) {
    if (i != bg && counts[i] > counts[shape]) shape = i;
  }
  return {colours[bg], colours[shape], distinct};
}

// The pixels of one cell and of its neighbours: set where they differ from the cell's background.
struct CellPixels {
  const Frame& graphics;
  int x0, y0, h;
  Rgb back;
  // Frame coordinates; outside the picture nothing is set.
  bool set(int x, int y) const {
    if (x < 0 || y < 0 || x >= kFrameWidth || y >= kFrameHeight) return false;
    return !(graphics.pixel(x, y) == back);
  }
  // Coordinates within the cell.
  bool in(int x, int y) const { return set(x0 + x, y0 + y); }
};

struct LineBands {
  Bands rows, cols;
};

// Rows that carry a horizontal line: a run of four set pixels or more (half a cell), or one that
// runs on into the cell to the left or right. Columns likewise for vertical lines.
LineBands line_bands(const CellPixels& p) {
  LineBands bands;
  for (int y = 0; y < p.h; ++y) {
    int run = 0, n = 0;
    for (int x = 0; x < kCellWidth; ++x) {
      run = p.in(x, y) ? run + 1 : 0;
      if (run > n) n = run;
    }
    if (n >= 4 || (p.in(0, y) && p.set(p.x0 - 1, p.y0 + y)) ||
        (p.in(7, y) && p.set(p.x0 + 8, p.y0 + y))) {
      bands.rows.add(y);
    }
  }
  for (int x = 0; x < kCellWidth; ++x) {
    int run = 0, n = 0;
    for (int y = 0; y < p.h; ++y) {
      run = p.in(x, y) ? run + 1 : 0;
      if (run > n) n = run;
    }
    if (n >= 4 || (p.in(x, 0) && p.set(p.x0 + x, p.y0 - 1)) ||
        (p.in(x, p.h - 1) && p.set(p.x0 + x, p.y0 + p.h))) {
      bands.cols.add(x);
    }
  }
  return bands;
}

// The cell holds thin lines and nothing else: every set pixel lies on one of the bands.
bool only_thin_lines(const CellPixels& p, const LineBands& b) {
  if (!b.rows.thin() || !b.cols.thin() || (b.rows.empty() && b.cols.empty())) return false;
  for (int y = 0; y < p.h; ++y) {
    for (int x = 0; x < kCellWidth; ++x) {
      if (p.in(x, y) && !b.rows.has(y) && !b.cols.has(x)) return false;
    }
  }
  return true;
}

// The box-drawing character of thin lines: a line, or a junction with an arm where a line runs
// on past the crossing, inside the cell or into the next one.
// The arms a cell's lines reach out with to its left (1) and right (2): a horizontal band's
// pixels beside the vertical one, or running on into the next cell.
unsigned side_arms(const CellPixels& p, const LineBands& b) {
  unsigned arms = 0;
  for (int y = 0; y < p.h; ++y) {
    if (!b.rows.has(y)) continue;
    for (int x = 0; x < b.cols.first(); ++x) arms |= p.in(x, y) ? 1 : 0;
    for (int x = b.cols.last() + 1; x < kCellWidth; ++x) arms |= p.in(x, y) ? 2 : 0;
    if (p.in(0, y) && p.set(p.x0 - 1, p.y0 + y)) arms |= 1;
    if (p.in(7, y) && p.set(p.x0 + 8, p.y0 + y)) arms |= 2;
  }
  return arms;
}

// ...and up (4) and down (8).
unsigned upright_arms(const CellPixels& p, const LineBands& b) {
  unsigned arms = 0;
  for (int x = 0; x < kCellWidth; ++x) {
    if (!b.cols.has(x)) continue;
    for (int y = 0; y < b.rows.first(); ++y) arms |= p.in(x, y) ? 4 : 0;
    for (int y = b.rows.last() + 1; y < p.h; ++y) arms |= p.in(x, y) ? 8 : 0;
    if (p.in(x, 0) && p.set(p.x0 + x, p.y0 - 1)) arms |= 4;
    if (p.in(x, p.h - 1) && p.set(p.x0 + x, p.y0 + p.h)) arms |= 8;
  }
  return arms;
}

char32_t line_character(const CellPixels& p, const LineBands& b) {
  if (b.cols.empty()) return U'─';
  if (b.rows.empty()) return U'│';
  const unsigned arms = side_arms(p, b) | upright_arms(p, b);
  if ((arms & 3) == 0) return U'│';
  if ((arms & 12) == 0) return U'─';
  return junction(arms);
}

// Any other shape (lettering, shadows): the quarters at least three eighths covered.
char32_t block_character(const CellPixels& p) {
  unsigned quarters = 0;
  const int half_h = p.h / 2;
  for (int q = 0; q < 4; ++q) {
    const int qx = (q & 1) * 4, qy = (q >> 1) * half_h;
    int n = 0;
    for (int y = qy; y < qy + half_h; ++y) {
      for (int x = qx; x < qx + 4; ++x) n += p.in(x, y);
    }
    if (8 * n >= 3 * 4 * half_h) quarters |= 1u << q;
  }
  return kBlocks[quarters];
}

// Full-width letters and digits drawn large on the graphics plane: the bold face of a glyph of the
// character generator (each dot also sets the dot to its left, as the lettering thickens it),
// found pixel for pixel in one colour of a row of cells.
struct Lettering {
  int x;  // the glyph's left edge
  char32_t ch;
};

struct BoldGlyph {
  char32_t ch;
  uint16_t lines[16];
  int left;  // the leftmost column with a dot
};

const std::vector<BoldGlyph>& bold_glyphs() {
  static const std::vector<BoldGlyph> glyphs = [] {
    std::vector<BoldGlyph> out;
    auto add = [&out](uint8_t j2, char32_t ch) {
      const uint8_t* pattern = machine::font_kanji(0x03, j2);  // JIS row 3
      BoldGlyph g{ch, {}, 16};
      for (int i = 0; i < 16; ++i) {
        const auto line = static_cast<uint16_t>(pattern[2 * i] << 8 | pattern[2 * i + 1]);
        g.lines[i] = static_cast<uint16_t>(line | line << 1 | line >> 15);
        for (int d = 0; d < 16; ++d) {
          if ((g.lines[i] >> (15 - d) & 1) && d < g.left) g.left = d;
        }
      }
      if (g.left < 16) out.push_back(g);
    };
    for (int i = 0; i < 10; ++i) add(static_cast<uint8_t>(0x30 + i), U'\uFF10' + i);
    for (int i = 0; i < 26; ++i) add(static_cast<uint8_t>(0x41 + i), U'\uFF21' + i);
    for (int i = 0; i < 26; ++i) add(static_cast<uint8_t>(0x61 + i), U'\uFF41' + i);
    return out;
  }();
  return glyphs;
}

// Words (two or more glyphs 16 pixels apart) of lettering in `colour` on pixel rows y0 to y0 + 15.
std::vector<Lettering> find_lettering(const Frame& graphics, int y0, Rgb colour) {
  std::vector<std::array<bool, kFrameWidth>> mask(16);
  std::array<bool, kFrameWidth + 1> used{};
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < kFrameWidth; ++x) {
      mask[y][x] = graphics.pixel(x, y0 + y) == colour;
      used[x] = used[x] || mask[y][x];
    }
  }
  auto matches = [&mask](const BoldGlyph& g, int ox) {
    for (int y = 0; y < 16; ++y) {
      uint16_t line = 0;
      for (int d = 0; d < 16; ++d) line = static_cast<uint16_t>(line << 1 | mask[y][ox + d]);
      if (line != g.lines[y]) return false;
    }
    return true;
  };
  std::vector<Lettering> found, word;
  auto end_word = [&] {
    if (word.size() >= 2) found.insert(found.end(), word.begin(), word.end());
    word.clear();
  };
  for (int x = 0; x < kFrameWidth; ++x) {
    if (!used[x]) continue;
    bool matched = false;
    for (const BoldGlyph& g : bold_glyphs()) {
      const int ox = x - g.left;
      if (ox < 0 || ox + 16 > kFrameWidth || !matches(g, ox)) continue;
      if (!word.empty() && word.back().x + 16 != ox) end_word();
      word.push_back({ox, g.ch});
      x = ox + 15;
      matched = true;
      break;
    }
    if (matched) continue;
    end_word();
    while (x + 1 < kFrameWidth && used[x + 1]) ++x;  // on past this shape
  }
  end_word();
  return found;
}

}  // namespace

GraphicsCell graphics_cell(const Frame& graphics, int row, int col, int cell_height) {
  const int x0 = col * kCellWidth, y0 = row * cell_height;
  const CellColours colours = count_colours(graphics, x0, y0, cell_height);
  GraphicsCell out;
  out.bg = colours.bg;
  out.fg = colours.fg;
  if (colours.distinct <= 1) return out;
  const CellPixels pixels{graphics, x0, y0, cell_height, colours.bg};
  const LineBands bands = line_bands(pixels);
  out.ch = only_thin_lines(pixels, bands) ? line_character(pixels, bands) : block_character(pixels);
  return out;
}

namespace {

// Lettering found behind the plane's cells of a row shows as its characters, each on the two
// cells it mostly covers, in the face's colour; the other cells of the word (its shadow) blank.
void show_lettering(const Frame& graphics, TerminalScreen& out, int row,
                    const std::array<bool, machine::kTextColumns>& plane) {
  std::vector<Rgb> faces;
  for (int col = 0; col < machine::kTextColumns; ++col) {
    const TerminalCell& cell = out.at(row, col);
    const bool block = cell.text_len == 3 && cell.text[0] == '\xE2' && cell.text[1] == '\x96';
    if (!plane[col] || !block) continue;
    if (std::find(faces.begin(), faces.end(), cell.fg) == faces.end()) faces.push_back(cell.fg);
  }
  for (const Rgb& face : faces) {
    const std::vector<Lettering> letters = find_lettering(graphics, row * 16, face);
    if (letters.empty()) continue;
    // The word's cells, shadow included (it stands a few pixels right of the face).
    const int from = letters.front().x / kCellWidth;
    const int to = (letters.back().x + 16 + 3) / kCellWidth;
    const Rgb back = out.at(row, (letters.front().x + 4) / kCellWidth).bg;
    for (int col = from; col <= to && col < machine::kTextColumns; ++col) {
      if (!plane[col]) continue;
      TerminalCell& cell = out.at(row, col);
      set_text(cell, U' ');
      cell.fg = cell.bg = back;
    }
    for (const Lettering& l : letters) {
      const int col = (l.x + 4) / kCellWidth;
      if (col + 1 >= machine::kTextColumns || !plane[col] || !plane[col + 1]) continue;
      TerminalCell& left = out.at(row, col);
      TerminalCell& right = out.at(row, col + 1);
      set_text(left, l.ch);
      left.width = 2;
      left.fg = face;
      right.text_len = 0;
      right.width = 0;
      right.fg = face;
      right.bg = left.bg;
    }
  }
}

}  // namespace

namespace {

// A cell of the text plane, over what the graphics plane shows behind it: false when nothing of
// the text is there and the cell shows the plane. `left` is the cell to its left (nullptr in
// column 1); `marks` tells whether the text shows anything in the cell.
bool text_cell(const TextCell& t, const TerminalCell* left, const GraphicsCell& behind, int col,
               TerminalCell& cell, bool& marks) {
  marks = false;
  if (t.kind == CellKind::kKanjiRight && left && left->width == 2) {
    // Drawn by the character to its left, in that character's colours.
    cell.text_len = 0;
    cell.width = 0;
    cell.fg = left->fg;
    cell.bg = left->bg;
    cell.underline = left->underline;
    cell.bold = left->bold;
    cell.reverse = left->reverse;
    return true;
  }
  const bool visible = t.attr & 0x01;
  const bool reverse = t.attr & 0x04;
  const Rgb colour = text_colour(t.attr);
  cell.underline = t.attr & 0x08;
  const bool glyph = visible && !shows_nothing(t.ch) && t.kind != CellKind::kKanjiRight;
  marks = glyph || reverse || cell.underline;
  cell.reverse = reverse;
  if (glyph) {
    const int code = t.attr >> 5;
    cell.bold = code == 6;                         // yellow
    cell.underline = cell.underline || code == 2;  // red
    set_text(cell, t.ch);
    // A character begun in column 80 shows its left half only: one cell.
    cell.width = t.kind == CellKind::kKanjiLeft && col + 1 < machine::kTextColumns ? 2 : 1;
    cell.fg = reverse ? behind.bg : colour;
    cell.bg = reverse ? colour : behind.bg;
  } else if (reverse) {
    cell.fg = behind.bg;
    cell.bg = colour;
  } else if (cell.underline) {
    cell.fg = colour;
    cell.bg = behind.bg;
  } else {
    return false;
  }
  return true;
}

// The cursor's cell, when the text plane shows it (on the left cell of a double-width one).
void place_cursor(const machine::DisplaySnapshot& snapshot, TerminalScreen& out) {
  if (!snapshot.text_display || !snapshot.cursor_shown) return;
  const int at = snapshot.cursor_offset / 2;
  const int row = at / machine::kTextColumns, col = at % machine::kTextColumns;
  if (row < out.rows) {
    out.cursor_row = row;
    out.cursor_col = out.at(row, col).width == 0 ? col - 1 : col;
  }
}

}  // namespace

void terminal_cells(const machine::DisplaySnapshot& snapshot, TerminalScreen& out) {
  out = TerminalScreen{};
  out.rows = snapshot.rows == 20 ? 20 : machine::kTextRows;
  const int cell_height = machine::kTextRows * 16 / out.rows;

  std::unique_ptr<Frame> graphics;
  if (snapshot.graphics_display) {
    auto plane_only = std::make_unique<machine::DisplaySnapshot>(snapshot);
    plane_only->text_display = false;
    graphics = std::make_unique<Frame>();
    render_frame(*plane_only, *graphics);
  }

  for (int row = 0; row < out.rows; ++row) {
    const TextRow text = decode_text_row(snapshot, row);
    // Cells that show the graphics plane; the others show text.
    std::array<bool, machine::kTextColumns> plane{};
    for (int col = 0; col < machine::kTextColumns; ++col) {
      GraphicsCell behind;
      if (graphics) behind = graphics_cell(*graphics, row, col, cell_height);
      TerminalCell& cell = out.at(row, col);
      bool marks = false;
      const TerminalCell* left = col > 0 ? &out.at(row, col - 1) : nullptr;
      if (!snapshot.text_display || !text_cell(text[col], left, behind, col, cell, marks)) {
        plane[col] = true;
        set_text(cell, behind.ch);
        cell.fg = behind.fg;
        cell.bg = behind.bg;
      }
      if (marks) out.last_text_row = row;
    }
    clear_word_spaces(out, row, plane);
    if (graphics && cell_height == 16) show_lettering(*graphics, out, row, plane);
  }
  place_cursor(snapshot, out);
}

}  // namespace render
