// The picture the monitor shows: 640 x 400 RGB pixels composed from the display snapshot, the
// graphics page in its palette with the text layer over it.
#pragma once

#include <cstdint>
#include <vector>

#include "machine/display_state.h"

namespace render {

inline constexpr int kFrameWidth = 640;
inline constexpr int kFrameHeight = 400;

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

// The colour of a text attribute (bit 5 blue, 6 red, 7 green), as the monitor shows it: for the
// pixels and for the terminal's cells alike.
Rgb text_colour(uint8_t attr);

// 640 x 400 pixels, row by row from the top, three bytes (R, G, B) a pixel.
struct Frame {
  std::vector<uint8_t> rgb = std::vector<uint8_t>(kFrameWidth * kFrameHeight * 3);

  Rgb pixel(int x, int y) const {
    const uint8_t* p = &rgb[(y * kFrameWidth + x) * 3];
    return {p[0], p[1], p[2]};
  }
};

// Composes the frame:
// - the graphics page snapshot.display_page, each pixel's colour code (B, R, G, I planes = bits
//   0-3) through the 16-colour analog palette (intensity x 17) or, in 8-colour mode, the digital
//   one (B, R, G only); black while the graphics display is off;
// - over it, while the text display is on, the text layer: only a glyph's set dots are drawn, in
//   the full-intensity colour of attribute bits 5-7; reverse makes a colour box whose strokes show
//   the graphics behind; secret (bit 0 clear) blanks the glyph first; underline on the cell's last
//   scan line, vertical line at dot 4 (bit 4, in vertical-line mode); blink shown steady. Rows are
//   16 lines in 25-row mode, 20 (2 blank, 16 glyph, 2 blank) in 20-row mode;
// - the cursor, when shown, inverts the glyph lines of its cell (both cells of a two-cell
//   character).
// What the picture adds to the machine's own, for those who cannot tell its colours apart.
struct FrameOptions {
  // The marking told by shape as well as colour: a red ■ (a correct answer the user missed, after
  // marking or with HELP) drawn as ⊠, its box crossed by the diagonals in the colour behind, and
  // other red text (the failed verdict) underlined.
  bool marks = false;
};

void render_frame(const machine::DisplaySnapshot& snapshot, Frame& frame,
                  const FrameOptions& options = {});

}  // namespace render
