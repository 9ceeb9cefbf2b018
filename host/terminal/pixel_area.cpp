/*
 * Works out a terminal's size and cell size in pixels from the first usable source: the kernel's
 * window size, the answered cell size times the grid, then the answered area; with none usable, a
 * default PixelArea.
 */
#include "host/terminal/pixel_area.h"

#include <sys/ioctl.h>

namespace host {

namespace {

bool holdable(int width, int height, int largest) {
  return width > 0 && height > 0 && width <= largest && height <= largest;
}

}  // namespace

PixelArea pixel_area(int columns, int rows, int x_pixels, int y_pixels,
                     const TerminalGraphics& answers) {
  PixelArea a;
  // Refusing an empty grid here keeps the divisions below defined.
  if (columns <= 0 || rows <= 0 || columns > kLargestAreaPixels || rows > kLargestAreaPixels) {
    return a;
  }
  if (holdable(x_pixels, y_pixels, kLargestAreaPixels)) {
    a.width = x_pixels;
    a.height = y_pixels;
  } else if (holdable(answers.cell_width, answers.cell_height, kLargestCellPixels)) {
    a.width = answers.cell_width * columns;
    a.height = answers.cell_height * rows;
  } else if (holdable(answers.area_width, answers.area_height, kLargestAreaPixels)) {
    a.width = answers.area_width;
    a.height = answers.area_height;
  } else {
    return a;
  }
  // Cell size and grid can each pass while their product is too large.
  if (!holdable(a.width, a.height, kLargestAreaPixels)) return {};
  // Rounded down: 1283 pixels over 80 columns give 16, with 3 left over.
  a.cell_width = a.width / columns;
  a.cell_height = a.height / rows;
  return a;
}

PixelArea assumed_pixel_area(int columns, int rows) {
  TerminalGraphics pc98_cells;
  pc98_cells.cell_width = 8;
  pc98_cells.cell_height = 16;
  // Zero window pixels make the cell size decide: 80 x 25 gives 640 x 400.
  return pixel_area(columns, rows, 0, 0, pc98_cells);
}

PixelArea current_pixel_area(int fd, const TerminalGraphics& answers) {
  struct winsize ws {};
  if (ioctl(fd, TIOCGWINSZ, &ws) != 0) return {};
  return pixel_area(ws.ws_col, ws.ws_row, ws.ws_xpixel, ws.ws_ypixel, answers);
}

}  // namespace host
