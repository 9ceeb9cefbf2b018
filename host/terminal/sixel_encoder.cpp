/*
 * Turns a rectangle of a picture into one sixel string. Its pixels are first reduced to indexes
 * into a list of distinct colours, each colour is then given a register, and the bands are written
 * from those two tables without looking at the picture again. The palette goes out before the
 * bands that refer to it. Only the register assignment outlives a call: it is kept in `assigned_`,
 * so the registers one image gets depend on the images encoded before it.
 */
#include "host/terminal/sixel_encoder.h"

#include <algorithm>
#include <climits>

namespace host {

namespace {

constexpr int kBand = 6;

void append_number(std::string& out, int n) {
  out += std::to_string(n);
}

// `count` sixels of one value, run-length coded where that is shorter.
void append_run(std::string& out, char sixel, int count) {
  // At three the coded form, as in !3~, is no shorter than the sixels themselves; at four it saves
  // a byte.
  if (count >= 4) {
    out += '!';
    append_number(out, count);
    out += sixel;
  } else {
    out.append(static_cast<size_t>(count), sixel);
  }
}

int distance(render::Rgb a, render::Rgb b) {
  const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
  return dr * dr + dg * dg + db * db;
}

}  // namespace

int sixel_percent(int component) {
  // Adding 127, half the divisor, rounds to the nearest: 254 gives 25527 / 255 = 100, where plain
  // division would give 99.
  return (component * 100 + 127) / 255;
}

SixelEncoder::SixelEncoder(int registers) : registers_(std::clamp(registers, 2, 256)) {}

int SixelEncoder::register_for(render::Rgb c) {
  for (size_t n = 0; n < assigned_.size(); ++n) {
    if (assigned_[n] == c) return static_cast<int>(n);
  }
  if (static_cast<int>(assigned_.size()) < registers_) {
    assigned_.push_back(c);
    return static_cast<int>(assigned_.size()) - 1;
  }
  // No register is left: registers_of takes this as the sign to start over or, the second time, to
  // settle for a near colour.
  return -1;
}

namespace {

// The rectangle's colours in the order they first come, and each pixel's colour as an index
// into them, row by row.
void colour_indexes(const render::Picture& picture, int x0, int y0, int w, int h,
                    std::vector<render::Rgb>& colours, std::vector<int>& index) {
  index.assign(static_cast<size_t>(w) * h, 0);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const render::Rgb c = picture.pixel(x0 + x, y0 + y);
      auto at = std::find(colours.begin(), colours.end(), c);
      // The insertion may move the list's storage, so the iterator it returns replaces the old one
      // before the index is taken from it.
      if (at == colours.end()) at = colours.insert(colours.end(), c);
      index[static_cast<size_t>(y) * w + x] = static_cast<int>(at - colours.begin());
    }
  }
}

// One register's six-bit column masks of a band, as runs of equal sixels, leaving out the empty
// ones at the end.
void append_masks(const unsigned char* m, int w, std::string& out) {
  int end = w;
  while (end > 0 && m[end - 1] == 0) --end;
  for (int x = 0; x < end;) {
    int run = 1;
    while (x + run < end && m[x + run] == m[x]) ++run;
    // Masks 0 to 63 become the characters '?' to '~'.
    append_run(out, static_cast<char>(63 + m[x]), run);
    x += run;
  }
}

// A band of up to six rows from `band` on: the register most of its pixels have painted as a
// whole, then each other register it uses over it. `masks` and `pixels` are the buffers of every
// band (registers x width masks, a count per register).
void append_band(const std::vector<int>& index, const std::vector<int>& reg, int registers, int w,
                 int band, int rows, std::vector<unsigned char>& masks, std::vector<int>& pixels,
                 std::string& out) {
  masks.assign(static_cast<size_t>(registers) * w, 0);
  pixels.assign(static_cast<size_t>(registers), 0);
  for (int r = 0; r < rows; ++r) {
    for (int x = 0; x < w; ++x) {
      const int n = reg[static_cast<size_t>(index[static_cast<size_t>(band + r) * w + x])];
      // The top row of the band is the lowest bit. Colours that share a register merge here into
      // one mask.
      masks[static_cast<size_t>(n) * w + x] |= static_cast<unsigned char>(1u << r);
      ++pixels[static_cast<size_t>(n)];
    }
  }
  const int ground =
      static_cast<int>(std::max_element(pixels.begin(), pixels.end()) - pixels.begin());
  // Every row of the band set: six rows give 63 + 63 = 126, '~'; a last band of two gives 63 + 3 =
  // 66, 'B', so nothing is painted below the rectangle.
  const char full = static_cast<char>(63 + (1 << rows) - 1);
  if (band > 0) out += '-';
  out += '#';
  append_number(out, ground);
  append_run(out, full, w);
  for (int n = 0; n < registers; ++n) {
    if (n == ground || pixels[static_cast<size_t>(n)] == 0) continue;
    // '$' goes back to the left edge of the same band, so this register is laid over the ground.
    out += "$#";
    append_number(out, n);
    append_masks(&masks[static_cast<size_t>(n) * w], w, out);
  }
}

}  // namespace

std::vector<int> SixelEncoder::registers_of(const std::vector<render::Rgb>& colours) {
  std::vector<int> reg(colours.size(), -1);
  bool fits = true;
  for (size_t i = 0; i < colours.size() && fits; ++i)
    fits = (reg[i] = register_for(colours[i])) >= 0;
  if (fits) return reg;
  // What the failed pass gave out is dropped as well, so the registers go to the colours that come
  // first in this image.
  assigned_.clear();
  for (size_t i = 0; i < colours.size(); ++i) reg[i] = register_for(colours[i]);
  for (size_t i = 0; i < colours.size(); ++i) {
    if (reg[i] >= 0) continue;
    // A colour is without a register only when all are taken, so there is at least one to compare
    // with and `best` is a valid register.
    int best = 0, best_distance = INT_MAX;
    for (size_t n = 0; n < assigned_.size(); ++n) {
      const int d = distance(colours[i], assigned_[n]);
      if (d < best_distance) best = static_cast<int>(n), best_distance = d;
    }
    reg[i] = best;
  }
  return reg;
}

void SixelEncoder::append_palette(const std::vector<int>& reg, std::string& out) const {
  std::vector<bool> defined(static_cast<size_t>(registers_), false);
  for (const int n : reg) {
    if (defined[static_cast<size_t>(n)]) continue;
    defined[static_cast<size_t>(n)] = true;
    const render::Rgb c = assigned_[static_cast<size_t>(n)];
    out += '#';
    append_number(out, n);
    out += ";2;";
    append_number(out, sixel_percent(c.r));
    out += ';';
    append_number(out, sixel_percent(c.g));
    out += ';';
    append_number(out, sixel_percent(c.b));
  }
}

void SixelEncoder::encode(const render::Picture& picture, const PixelRect& rect, std::string& out) {
  const int x0 = std::clamp(rect.x, 0, picture.width);
  const int y0 = std::clamp(rect.y, 0, picture.height);
  const int w = std::clamp(rect.width, 0, picture.width - x0);
  const int h = std::clamp(rect.height, 0, picture.height - y0);
  if (w == 0 || h == 0) return;
  std::vector<render::Rgb> colours;
  std::vector<int> index;
  colour_indexes(picture, x0, y0, w, h, colours, index);
  const std::vector<int> reg = registers_of(colours);
  out += "\x1bP0;1;0q\"1;1;";
  append_number(out, w);
  out += ';';
  append_number(out, h);
  append_palette(reg, out);
  std::vector<unsigned char> masks;
  std::vector<int> pixels;
  for (int band = 0; band < h; band += kBand) {
    append_band(index, reg, registers_, w, band, std::min(kBand, h - band), masks, pixels, out);
  }
  out += "\x1b\\";
}

}  // namespace host
