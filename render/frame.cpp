/*
 * Composes one picture from a display snapshot in layers. The graphics layer, or black when it is
 * off, sets every pixel first, because the text layer writes only the dots it sets and leaves the
 * rest showing through. Text is decoded a row at a time, each cell's dots are built line by line
 * from font and attribute, and the cursor is inverted last over the finished row. Nothing is kept
 * between calls except the caller's frame, whose buffer is reused.
 */
#include "render/frame.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "machine/font_rom.h"
#include "render/text_cells.h"

namespace render {

Rgb text_colour(uint8_t attr) {
  return {static_cast<uint8_t>(attr & 0x40 ? 255 : 0), static_cast<uint8_t>(attr & 0x80 ? 255 : 0),
          static_cast<uint8_t>(attr & 0x20 ? 255 : 0)};
}

namespace {

constexpr int kBytesPerLine = kFrameWidth / 8;

// Analog levels 0 to 15 times 17 span 0 to 255 exactly. In 8-colour mode codes 8 to 15 repeat 0 to
// 7, so the lookup needs no mode check per pixel; a digital entry of 6 gives red and green, hence
// yellow.
std::array<Rgb, 16> palette_of(const machine::DisplaySnapshot& s) {
  std::array<Rgb, 16> lut{};
  for (int code = 0; code < 16; ++code) {
    if (s.analog_mode) {
      const auto& e = s.analog_palette[code];
      lut[code] = {static_cast<uint8_t>((e[0] & 0x0F) * 17),
                   static_cast<uint8_t>((e[1] & 0x0F) * 17),
                   static_cast<uint8_t>((e[2] & 0x0F) * 17)};
    } else {
      // 8-colour mode: the I plane takes no part; each entry is a GRB nibble.
      const uint8_t grb = s.digital_palette[code & 7];
      lut[code] = {static_cast<uint8_t>(grb & 2 ? 255 : 0), static_cast<uint8_t>(grb & 4 ? 255 : 0),
                   static_cast<uint8_t>(grb & 1 ? 255 : 0)};
    }
  }
  return lut;
}

// A plane byte's eight dots spread one to a nibble: the leftmost dot (bit 7) in the lowest
// nibble. Four planes shifted by 0-3 and OR-ed give the eight colour codes of a byte at once.
constexpr std::array<uint32_t, 256> make_spread() {
  std::array<uint32_t, 256> table{};
  for (unsigned byte = 0; byte < 256; ++byte) {
    for (unsigned x = 0; x < 8; ++x) {
      if (byte & (0x80u >> x)) table[byte] |= 1u << (4 * x);
    }
  }
  return table;
}
constexpr std::array<uint32_t, 256> kSpread = make_spread();

void draw_graphics(const machine::DisplaySnapshot& s, Frame& frame) {
  const std::array<Rgb, 16> lut = palette_of(s);
  const auto& page = s.plane[s.display_page & 1];
  uint8_t* out = frame.rgb.data();
  for (int offset = 0; offset < kBytesPerLine * kFrameHeight; ++offset) {
    uint32_t codes = kSpread[page[0][offset]] | kSpread[page[1][offset]] << 1 |
                     kSpread[page[2][offset]] << 2 | kSpread[page[3][offset]] << 3;
    // The lowest nibble is the leftmost dot, so shifting right by four walks the byte from left to
    // right.
    for (int x = 0; x < 8; ++x, codes >>= 4) {
      const Rgb c = lut[codes & 0x0F];
      *out++ = c.r;
      *out++ = c.g;
      *out++ = c.b;
    }
  }
}

// The cell's glyph lines: line l (0-15) is glyph[l * stride].
struct GlyphLines {
  const uint8_t* glyph;
  int stride;
};

// A kanji pattern interleaves its halves, left byte then right byte for each line, so the right
// half starts one byte in and both step by 2. A null glyph means no dots.
GlyphLines glyph_lines(const TextCell& cell) {
  const uint8_t lo = static_cast<uint8_t>(cell.code), hi = static_cast<uint8_t>(cell.code >> 8);
  switch (cell.kind) {
    case CellKind::kSingle:
      return {machine::font_ank(lo), 1};
    case CellKind::kKanjiOne:
    case CellKind::kKanjiLeft:
      return {machine::font_kanji(lo, hi), 2};
    case CellKind::kKanjiRight:
      return {machine::font_kanji(lo, hi) + 1, 2};
  }
  return {nullptr, 0};
}

// Rows times height must come to the 400 lines of the frame, as 20 x 20 and 25 x 16 do, or
// draw_cell would index outside the buffer.
struct RowLayout {
  int rows;    // text rows shown
  int height;  // scan lines per row
  int top;     // blank lines above the glyph
};

RowLayout layout_of(const machine::DisplaySnapshot& s) {
  if (s.rows == 20) return {20, 20, 2};
  return {25, 16, 0};
}

constexpr uint8_t kRed = 2;  // the text colour code of attribute bits 5-7

// The dots of a 16 x 16 box's two diagonals, two dots thick, inside its outline: line `gl` of the
// glyph, the half that starts at dot `left` (0 or 8).
unsigned cross_dots(int gl, int left) {
  if (gl < 2 || gl > 13) return 0;
  unsigned dots = 0;
  for (int x = 0; x < 8; ++x) {
    const int gx = left + x;
    if (gx < 2 || gx > 13) continue;
    if (gx == gl || gx == gl + 1 || gx == 15 - gl || gx == 14 - gl) dots |= 0x80u >> x;
  }
  return dots;
}

void draw_cell(const machine::DisplaySnapshot& s, const RowLayout& lay, const TextCell& cell,
               int row, int col, const FrameOptions& options, Frame& frame) {
  const uint8_t attr = cell.attr;
  const bool visible = attr & 0x01;
  const bool reverse = attr & 0x04;
  const bool vline = (attr & 0x10) && s.vertical_line_mode;
  const Rgb colour = text_colour(attr);
  const GlyphLines glyph = visible ? glyph_lines(cell) : GlyphLines{nullptr, 0};
  // The marking by shape: a red ■ crossed, other red text underlined.
  const bool red = options.marks && visible && !reverse && (attr >> 5) == kRed;
  const bool crossed = red && cell.ch == U'■' && cell.kind != CellKind::kSingle;
  const bool underline = (attr & 0x08) || (red && !crossed && cell.ch != U' ');
  const int half = cell.kind == CellKind::kKanjiRight ? 8 : 0;
  // The order of steps matters: the underline replaces the glyph's dots on the last line, and
  // reverse comes last so that it flips underline and vertical line too. A secret cell has no
  // glyph but still gets these effects, so secret with reverse is a solid box.
  for (int l = 0; l < lay.height; ++l) {
    const int gl = l - lay.top;
    unsigned dots = 0;
    if (glyph.glyph && gl >= 0 && gl < 16) dots = glyph.glyph[gl * glyph.stride];
    if (crossed) dots &= ~cross_dots(gl, half);
    if (underline && l == lay.height - 1) dots = 0xFF;
    if (vline) dots |= 0x08;
    if (reverse) dots ^= 0xFF;
    if (dots == 0) continue;
    uint8_t* out = &frame.rgb[((row * lay.height + l) * kFrameWidth + col * 8) * 3];
    for (int x = 0; x < 8; ++x, out += 3) {
      if (dots & (0x80u >> x)) {
        out[0] = colour.r;
        out[1] = colour.g;
        out[2] = colour.b;
      }
    }
  }
}

// Flips whatever is already composed, graphics included, so it must run after the cell is drawn.
void invert_cell(const RowLayout& lay, int row, int col, Frame& frame) {
  for (int l = lay.top; l < lay.top + 16; ++l) {
    uint8_t* out = &frame.rgb[((row * lay.height + l) * kFrameWidth + col * 8) * 3];
    for (int i = 0; i < 8 * 3; ++i) out[i] = static_cast<uint8_t>(~out[i]);
  }
}

void draw_text(const machine::DisplaySnapshot& s, const FrameOptions& options, Frame& frame) {
  const RowLayout lay = layout_of(s);
  // The cursor offset counts bytes, two to a cell. A cursor beyond the rows shown matches no row
  // and is not drawn.
  const int cursor_cell = s.cursor_offset / 2;
  const int cursor_row = cursor_cell / machine::kTextColumns;
  const int cursor_col = cursor_cell % machine::kTextColumns;
  for (int row = 0; row < lay.rows; ++row) {
    const TextRow cells = decode_text_row(s, row);
    for (int col = 0; col < machine::kTextColumns; ++col) {
      draw_cell(s, lay, cells[col], row, col, options, frame);
    }
    if (s.cursor_shown && row == cursor_row) {
      invert_cell(lay, row, cursor_col, frame);
      const CellKind kind = cells[cursor_col].kind;
      // The column check keeps a left half in the last column from inverting pixels past the row's
      // right edge.
      if (kind == CellKind::kKanjiLeft && cursor_col + 1 < machine::kTextColumns) {
        invert_cell(lay, row, cursor_col + 1, frame);
      } else if (kind == CellKind::kKanjiRight) {
        invert_cell(lay, row, cursor_col - 1, frame);
      }
    }
  }
}

}  // namespace

void render_frame(const machine::DisplaySnapshot& snapshot, Frame& frame,
                  const FrameOptions& options) {
  // draw_graphics writes through a raw pointer and relies on this size. A frame already that large
  // keeps its old pixels, which is why the branch without graphics has to fill it with black.
  frame.rgb.resize(static_cast<size_t>(kFrameWidth) * kFrameHeight * 3);
  if (snapshot.graphics_display) {
    draw_graphics(snapshot, frame);
  } else {
    std::fill(frame.rgb.begin(), frame.rgb.end(), uint8_t{0});
  }
  if (snapshot.text_display) draw_text(snapshot, options, frame);
}

}  // namespace render
