/*
 * Turns RGB colours into what a terminal can show, without keeping any state between calls. The
 * mode comes from environment and terminfo values; for 8 or 16 colours a cell's pair is then
 * snapped to kBasic, and each colour is finally written as SGR digits. terminal_colours and
 * append_colour work as a pair: the first returns exact kBasic values, which the second finds
 * again by equality, so a foreground moved off its background stays moved. The other modes skip
 * the snapping, and 256 colours are matched only while writing.
 */
#include "host/terminal/colour_mode.h"

#include <cstdlib>

namespace host {

namespace {

constexpr int kCubeLevels[6] = {0, 95, 135, 175, 215, 255};

int nearest_level(int v) {
  int best = 0;
  for (int i = 1; i < 6; ++i) {
    // The strict comparison keeps the lower level on a tie: 115 lies 20 from both 95 and 135 and
    // gives level 1.
    if (std::abs(kCubeLevels[i] - v) < std::abs(kCubeLevels[best] - v)) best = i;
  }
  return best;
}

int distance(render::Rgb a, int r, int g, int b) {
  const int dr = a.r - r, dg = a.g - g, db = a.b - b;
  return dr * dr + dg * dg + db * db;
}

// The basic colours as xterm shows them by default: 0-7, and 8-15 bright.
constexpr render::Rgb kBasic[16] = {
    {0, 0, 0},     {205, 0, 0},     {0, 205, 0},     {205, 205, 0},   {0, 0, 238}, {205, 0, 205},
    {0, 205, 205}, {229, 229, 229}, {127, 127, 127}, {255, 0, 0},     {0, 255, 0}, {255, 255, 0},
    {92, 92, 255}, {255, 0, 255},   {0, 255, 255},   {255, 255, 255},
};

bool grey(render::Rgb c) {
  return c.r == c.g && c.g == c.b;
}

// The index of the palette entry nearest to c among the first n, other than `except`; among
// greys only, for a grey, so that a grey of the sheet never turns into a hue.
int nearest_basic(render::Rgb c, int n, int except = -1) {
  int best = -1, best_distance = 0;
  for (int i = 0; i < n; ++i) {
    // The limit to greys holds only when an index is excluded. For a grey on index 0 with n = 8,
    // index 7 is the only candidate left.
    if (i == except || (grey(c) && !grey(kBasic[i]) && except >= 0)) continue;
    const int d = distance(c, kBasic[i].r, kBasic[i].g, kBasic[i].b);
    if (best < 0 || d < best_distance) {
      best = i;
      best_distance = d;
    }
  }
  return best;
}

int palette_index(render::Rgb c) {
  for (int i = 0; i < 16; ++i) {
    if (kBasic[i] == c) return i;
  }
  return -1;
}

}  // namespace

ColourMode colour_mode_for(std::string_view colorterm, std::string_view term, int terminfo_colors,
                           bool no_color) {
  // Tested first, so that NO_COLOR wins even over a COLORTERM of "truecolor".
  if (no_color || terminfo_colors < 0) return ColourMode::none;
  if (colorterm == "truecolor" || colorterm == "24bit") return ColourMode::direct;
  if (terminfo_colors >= 256 || term.find("256color") != std::string_view::npos) {
    return ColourMode::indexed256;
  }
  if (terminfo_colors >= 16) return ColourMode::basic16;
  return ColourMode::basic8;
}

CellColours terminal_colours(ColourMode mode, render::Rgb fg, render::Rgb bg, bool visible) {
  if (mode != ColourMode::basic8 && mode != ColourMode::basic16) return {fg, bg};
  if (mode == ColourMode::basic8) {
    // The eight as the threshold rule gives them, so that a plain colour keeps its index.
    const int b = nearest_8(bg);
    int f = nearest_8(fg);
    // For (100, 100, 100) on black both colours fall on index 0, and the foreground moves to 7. A
    // cell that shows nothing may keep two equal colours.
    if (visible && f == b) f = nearest_basic(fg, 8, b);
    return {kBasic[f], kBasic[b]};
  }
  const int b = nearest_basic(bg, 16);
  int f = nearest_basic(fg, 16);
  if (visible && f == b) f = nearest_basic(fg, 16, b);
  return {kBasic[f], kBasic[b]};
}

int nearest_256(render::Rgb c) {
  const int r = nearest_level(c.r), g = nearest_level(c.g), b = nearest_level(c.b);
  const int cube = 16 + 36 * r + 6 * g + b;
  const int cube_distance = distance(c, kCubeLevels[r], kCubeLevels[g], kCubeLevels[b]);
  // Grey ramp 232-255: 8, 18, ..., 238.
  const int mean = (c.r + c.g + c.b) / 3;
  // Adding 5 rounds to the nearest step: a mean of 100 gives 97 / 10 = 9, the grey 98. A mean of
  // 255 gives 25, which is cut to 23 below.
  int step = (mean - 8 + 5) / 10;
  if (step < 0) step = 0;
  if (step > 23) step = 23;
  const int grey = 8 + 10 * step;
  // A tie goes to the cube, so (95, 95, 95), which the cube holds exactly, stays 59.
  if (distance(c, grey, grey, grey) < cube_distance) return 232 + step;
  return cube;
}

int nearest_8(render::Rgb c) {
  // Each of the first eight kBasic entries gives its own index back: (0, 0, 238) gives 4.
  return (c.r >= 128 ? 1 : 0) | (c.g >= 128 ? 2 : 0) | (c.b >= 128 ? 4 : 0);
}

void append_colour(std::string& out, ColourMode mode, render::Rgb c, bool background) {
  switch (mode) {
    case ColourMode::direct:
      out += background ? "48;2;" : "38;2;";
      out += std::to_string(c.r);
      out += ';';
      out += std::to_string(c.g);
      out += ';';
      out += std::to_string(c.b);
      return;
    case ColourMode::indexed256:
      out += background ? "48;5;" : "38;5;";
      out += std::to_string(nearest_256(c));
      return;
    case ColourMode::basic8:
    case ColourMode::basic16: {
      int i = palette_index(c);
      if (i < 0) i = mode == ColourMode::basic8 ? nearest_8(c) : nearest_basic(c, 16);
      if (i >= 8)
        out += background ? "10" : "9";
      else
        out += background ? '4' : '3';
      // The digit follows the prefix chosen above: index 12 as a background gives "104", index 4
      // as a foreground "34".
      out += static_cast<char>('0' + i % 8);
      return;
    }
    case ColourMode::none:
      return;
  }
}

}  // namespace host
