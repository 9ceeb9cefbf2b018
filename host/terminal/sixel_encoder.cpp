/*
 * Turns a clamped rectangle of a picture into one DCS string: it lists the distinct colours, maps
 * them to registers, writes the definitions and then the pixels band by band. Pixels go through
 * two tables, index to a colour and reg to its register. Only assigned_ outlives a call, so images
 * from one encoder must reach the terminal in the order they were encoded.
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
  // From four on the coded form is shorter: "!4~" takes three bytes against four, while three
  // sixels would only break even.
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
  // Adding 127, just under half of 255, rounds to the nearest: 1 gives 227 / 255 = 0, 2 gives 327
  // / 255 = 1.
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
  // Full: encode() then clears assigned_ or falls back to the nearest colour.
  return -1;
}

void SixelEncoder::encode(const render::Picture& picture, const PixelRect& rect, std::string& out) {
  const int x0 = std::clamp(rect.x, 0, picture.width);
  const int y0 = std::clamp(rect.y, 0, picture.height);
  const int w = std::clamp(rect.width, 0, picture.width - x0);
  const int h = std::clamp(rect.height, 0, picture.height - y0);
  // An empty rectangle appends nothing, not even the introducer, and leaves assigned_ alone.
  if (w == 0 || h == 0) return;

  // The colours of the rectangle, each given a register; when they are more than the registers
  // left, the registers start over for this image, and past its own registers a colour takes the
  // nearest one it has.
  std::vector<render::Rgb> colours;
  std::vector<int> index(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const render::Rgb c = picture.pixel(x0 + x, y0 + y);
      auto at = std::find(colours.begin(), colours.end(), c);
      if (at == colours.end()) at = colours.insert(colours.end(), c);
      index[static_cast<size_t>(y) * w + x] = static_cast<int>(at - colours.begin());
    }
  }
  std::vector<int> reg(colours.size(), -1);
  bool fits = true;
  for (size_t i = 0; i < colours.size() && fits; ++i)
    fits = (reg[i] = register_for(colours[i])) >= 0;
  if (!fits) {
    // Colours are registered again in order of first appearance, so with 2 registers and 3 colours
    // the first two are exact and the third is matched below.
    assigned_.clear();
    for (size_t i = 0; i < colours.size(); ++i) reg[i] = register_for(colours[i]);
    for (size_t i = 0; i < colours.size(); ++i) {
      if (reg[i] >= 0) continue;
      int best = 0, best_distance = INT_MAX;
      for (size_t n = 0; n < assigned_.size(); ++n) {
        const int d = distance(colours[i], assigned_[n]);
        // Strictly less, so on a tie the lowest register wins.
        if (d < best_distance) best = static_cast<int>(n), best_distance = d;
      }
      reg[i] = best;
    }
  }

  // The second parameter, 1, leaves unset pixels as they are on the screen, which matters below a
  // last band of fewer than six rows.
  out += "\x1bP0;1;0q\"1;1;";
  append_number(out, w);
  out += ';';
  append_number(out, h);
  std::vector<bool> defined(static_cast<size_t>(registers_), false);
  for (size_t i = 0; i < colours.size(); ++i) {
    const int n = reg[i];
    // Several colours can share a register after the nearest match; it is defined once, with the
    // colour it holds rather than the one that asked.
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

  // Per band: each register's six-bit column masks.
  const int used = registers_;
  std::vector<unsigned char> masks(static_cast<size_t>(used) * w);
  std::vector<int> pixels(static_cast<size_t>(used));
  for (int band = 0; band < h; band += kBand) {
    const int rows = std::min(kBand, h - band);
    std::fill(masks.begin(), masks.end(), 0);
    std::fill(pixels.begin(), pixels.end(), 0);
    for (int r = 0; r < rows; ++r) {
      for (int x = 0; x < w; ++x) {
        const int n = reg[static_cast<size_t>(index[static_cast<size_t>(band + r) * w + x])];
        // The top row of the band is bit 0: rows 0 and 2 set give 5, sent as 63 + 5 = 'D'.
        masks[static_cast<size_t>(n) * w + x] |= static_cast<unsigned char>(1u << r);
        ++pixels[static_cast<size_t>(n)];
      }
    }
    const int ground =
        static_cast<int>(std::max_element(pixels.begin(), pixels.end()) - pixels.begin());
    // Only the rows that exist are painted: six give 63 + 63 = '~', two give 63 + 3 = 'B'.
    const char full = static_cast<char>(63 + (1 << rows) - 1);
    if (band > 0) out += '-';
    out += '#';
    append_number(out, ground);
    append_run(out, full, w);
    for (int n = 0; n < used; ++n) {
      if (n == ground || pixels[static_cast<size_t>(n)] == 0) continue;
      // '$' goes back to the left edge of the same band, so this colour lands over the ground.
      out += "$#";
      append_number(out, n);
      const unsigned char* m = &masks[static_cast<size_t>(n) * w];
      // Runs of equal sixels, leaving out the empty ones at the end.
      int end = w;
      while (end > 0 && m[end - 1] == 0) --end;
      for (int x = 0; x < end;) {
        int run = 1;
        while (x + run < end && m[x + run] == m[x]) ++run;
        append_run(out, static_cast<char>(63 + m[x]), run);
        x += run;
      }
    }
  }
  out += "\x1b\\";
}

}  // namespace host
