#include "framework/drawing.h"

#include <cstring>

#include "framework/settings.h"
#include "pc98/display/graphics.h"
#include "pc98/display/kanji_lettering.h"
#include "pc98/display/shift_jis.h"
#include "pc98/display/text_screen.h"

namespace {

// 16-bit results of coordinate arithmetic, wrapping as the machine's registers do.
int16_t wrap16(int value) {
  return static_cast<int16_t>(static_cast<uint16_t>(value));
}

// Text frame line characters of the PC-9801 character set.
constexpr uint8_t kHorizontal = 0x95;
constexpr uint8_t kVertical = 0x96;
constexpr uint8_t kSquareCorners[4] = {0x98, 0x99, 0x9A, 0x9B};   // UL, UR, LL, LR
constexpr uint8_t kRoundedCorners[4] = {0x9C, 0x9D, 0x9E, 0x9F};  // UL, UR, LL, LR

// Palette entries of the box edges, shadows and fills.
constexpr int16_t kBackground = 0;
constexpr int16_t kDarkEdge = 1;
constexpr int16_t kLightEdge = 2;
constexpr int16_t kBlack = 8;

}  // namespace

void draw_text(int16_t column, int16_t row, int16_t colour, int16_t extra, const char* text) {
  // Colours above 10 are reversed colours 1 and up; 10 itself is not reversed here, whereas a
  // frame's LINE_COLOR 10 is (draw_text_frame): the two rules differ, and both stay.
  if (colour > 10) {
    colour = static_cast<int16_t>(colour - 10);
    extra = 4;
  }
  const int16_t length = string_length(text);
  // An empty text has no cells to colour.
  if (length <= 0) return;
  int last = column + length - 1;
  if (last > 80) last = 80;
  text_put_string(column, row, text);
  text_set_attr_rect(column, row, wrap16(last), row, colour, extra);
}

void draw_title_lettering(int16_t column, int16_t row, const char* text) {
  if (column < 1 || column > 80 || row < 1 || row > 25) return;
  const int16_t x = wrap16(8 * (column - 1));
  const int16_t y = wrap16(16 * (row - 1));
  if (framework_settings.graphics_mode != 0) {
    draw_glyph_string(text, wrap16(x + 6), wrap16(y + 2), 24);  // shadow: black, bold
    draw_glyph_string(text, wrap16(x + 3), y, wrap16(framework_settings.title_colour + 16));
  } else {
    draw_text(column, row, framework_settings.title_text_colour, 4, text);
  }
}

void draw_glyph_string(const char* text, int16_t x, int16_t y, int16_t colour) {
  const uint8_t* p = reinterpret_cast<const uint8_t*>(text);
  while (p[0] != 0) {
    if (!is_sjis_lead(p[0])) {
      // A single-byte character has no 16-dot pattern: it is left blank, taking the width of
      // one cell as it does on the text screen, so the characters behind it stay in place.
      x = wrap16(x + 8);
      p += 1;
      continue;
    }
    if (p[1] == 0) break;  // a lead byte cut off by the end of the text
    kanji_glyph_draw(reinterpret_cast<const char*>(p), x, y, colour);
    x = wrap16(x + 16);
    p += 2;
  }
}

void draw_cell_box(int16_t c1, int16_t r1, int16_t c2, int16_t r2, int16_t style) {
  if (!(1 <= c1 && c1 < c2 && c2 <= 80 && 1 <= r1 && r1 <= r2 && r2 <= 25)) return;
  int16_t shadow = 0;
  if (style >= 4) {
    shadow = 1;
    style = static_cast<int16_t>(style - 4);
  }
  if (framework_settings.graphics_mode != 0) {
    draw_pixel_box(wrap16(8 * c1 - framework_settings.box_margin_x),
                   wrap16(16 * r1 - framework_settings.box_margin_y),
                   wrap16(8 * (c2 - 1) + framework_settings.box_margin_x),
                   wrap16(16 * (r2 - 1) + framework_settings.box_margin_y), style, shadow);
  } else {
    draw_text_frame(c1, r1, c2, r2, style);
  }
}

void draw_pixel_box(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t style,
                    int16_t outline) {
  if (x1 > x2) {
    const int16_t t = x1;
    x1 = x2;
    x2 = t;
  }
  if (y1 > y2) {
    const int16_t t = y1;
    y1 = y2;
    y2 = t;
  }
  if (style >= 2) {
    box_fill(x1, y1, x2, y2, kBackground);
    style = static_cast<int16_t>(style - 2);
  }
  if (outline == 1) {
    box_fill(wrap16(x1 + 4), y2, x2, wrap16(y2 + 4), kBlack);
    box_fill(x2, wrap16(y1 + 4), wrap16(x2 + 4), wrap16(y2 + 4), kBlack);
  } else if (outline == 2) {
    const int16_t left = wrap16(x1 - 1), right = wrap16(x2 + 1);
    const int16_t top = wrap16(y1 - 1), bottom = wrap16(y2 + 1);
    line_hv(left, top, right, top, kBlack);
    line_hv(left, top, left, bottom, kBlack);
    line_hv(right, top, right, bottom, kBlack);
    line_hv(left, bottom, right, bottom, kBlack);
  }
  // Raised: light from the upper left; anything else sunken.
  const int16_t upper = style == 0 ? kLightEdge : kDarkEdge;
  const int16_t lower = style == 0 ? kDarkEdge : kLightEdge;
  line_hv(x1, y1, x2, y1, upper);
  line_hv(x1, y1, x1, y2, upper);
  line_hv(x1, y2, x2, y2, lower);
  line_hv(x2, y1, x2, y2, lower);
}

void draw_text_frame(int16_t c1, int16_t r1, int16_t c2, int16_t r2, int16_t style) {
  // LINE_COLOR 10 and above are the reversed colours 0 and up (10 included, unlike a text's
  // colour in draw_text).
  const int16_t lc = framework_settings.LINE_COLOR < 10
                         ? framework_settings.LINE_COLOR
                         : static_cast<int16_t>(framework_settings.LINE_COLOR - 10);
  if (r1 == r2) {
    text_set_attr_rect(c1, r1, c2, r2, lc, 4);
    return;
  }
  for (int column = c1 + 1; column <= c2 - 1; ++column) {
    text_put_code(wrap16(column), r1, kHorizontal);
    text_put_code(wrap16(column), r2, kHorizontal);
  }
  for (int row = r1 + 1; row <= r2 - 1; ++row) {
    text_put_code(c1, wrap16(row), kVertical);
    text_put_code(c2, wrap16(row), kVertical);
  }
  if (framework_settings.LINE_COLOR < 10 && style < 2) {
    text_set_attr_rect(c1, r1, c1, r2, lc, 0);
    text_set_attr_rect(c1, r1, c2, r1, lc, 0);
    text_set_attr_rect(c1, r2, c2, r2, lc, 0);
    text_set_attr_rect(c2, r1, c2, r2, lc, 0);
  } else {
    text_set_attr_rect(c1, r1, c2, r2, lc, 4);
  }
  const uint8_t* corners = (style == 1 || style == 3) ? kRoundedCorners : kSquareCorners;
  text_put_code(c1, r1, corners[0]);
  text_put_code(c2, r1, corners[1]);
  text_put_code(c1, r2, corners[2]);
  text_put_code(c2, r2, corners[3]);
}

int16_t copy_substring(char* destination, const char* source, int16_t start, int16_t count) {
  destination[0] = '\0';
  if (start < 0) {
    count = wrap16(count + start);
    start = 0;
  }
  if (std::strlen(source) <= static_cast<size_t>(start)) return 0;
  int16_t i = 0;
  for (; i < count; ++i) {
    destination[i] = source[start + i];
    if (destination[i] == '\0') return i;
  }
  destination[i] = '\0';  // i is 0 when count is 0 or negative
  return count;
}
