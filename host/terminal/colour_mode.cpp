#include "host/terminal/colour_mode.h"

#include <cstdlib>

namespace host {

namespace {

constexpr int kCubeLevels[6] = {0, 95, 135, 175, 215, 255};

int nearest_level(int v) {
  int best = 0;
  for (int i = 1; i < 6; ++i) {
    if (std::abs(kCubeLevels[i] - v) < std::abs(kCubeLevels[best] - v)) best = i;
  }
  return best;
}

int distance(render::Rgb a, int r, int g, int b) {
  const int dr = a.r - r, dg = a.g - g, db = a.b - b;
  return dr * dr + dg * dg + db * db;
}

}  // namespace

ColourMode colour_mode_for(std::string_view colorterm, std::string_view term, int terminfo_colors) {
  if (colorterm == "truecolor" || colorterm == "24bit") return ColourMode::direct;
  if (terminfo_colors >= 256 || term.find("256color") != std::string_view::npos) {
    return ColourMode::indexed256;
  }
  return ColourMode::basic8;
}

int nearest_256(render::Rgb c) {
  const int r = nearest_level(c.r), g = nearest_level(c.g), b = nearest_level(c.b);
  const int cube = 16 + 36 * r + 6 * g + b;
  const int cube_distance = distance(c, kCubeLevels[r], kCubeLevels[g], kCubeLevels[b]);
  // Grey ramp 232-255: 8, 18, ..., 238.
  const int mean = (c.r + c.g + c.b) / 3;
  int step = (mean - 8 + 5) / 10;
  if (step < 0) step = 0;
  if (step > 23) step = 23;
  const int grey = 8 + 10 * step;
  if (distance(c, grey, grey, grey) < cube_distance) return 232 + step;
  return cube;
}

int nearest_8(render::Rgb c) {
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
      out += background ? '4' : '3';
      out += static_cast<char>('0' + nearest_8(c));
      return;
  }
}

}  // namespace host
