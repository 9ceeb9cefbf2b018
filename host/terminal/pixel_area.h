// The terminal's text area in pixels and the size of one of its cells, as far as they are known.
#pragma once

#include "host/terminal/graphics_probe.h"

namespace host {

// What a screen can hold: a cell of more pixels a side, or a text area or window of more pixels
// a side, is no terminal's, and is taken as not said.
inline constexpr int kLargestCellPixels = 512;
inline constexpr int kLargestAreaPixels = 16384;

struct PixelArea {
  int width = 0, height = 0;            // pixels of the text area
  int cell_width = 0, cell_height = 0;  // pixels of a cell
  bool known() const { return width > 0 && height > 0 && cell_width > 0 && cell_height > 0; }
};

// For a terminal of `columns` x `rows` cells: its own report of its size in pixels (the window
// size that the kernel keeps for it, `x_pixels` x `y_pixels`, 0 when unset), else the cell size
// it answered times the cells, else the text area it answered. A cell is the area divided by the
// cells, rounded down. A size beyond what a screen can hold is passed over as not said, and an
// area beyond it is not known.
PixelArea pixel_area(int columns, int rows, int x_pixels, int y_pixels,
                     const TerminalGraphics& answers);

// A terminal that says nothing of its pixels, taken to have cells of 8 x 16 pixels (the
// PC-9801's own), for when pictures were asked for by name.
PixelArea assumed_pixel_area(int columns, int rows);

// The same for the terminal on `fd`, now.
PixelArea current_pixel_area(int fd, const TerminalGraphics& answers);

}  // namespace host
