/*
 * Works out the text area and cell size from the first source that gives both dimensions as
 * positive numbers; the other two functions only supply its inputs.
 */
#include "host/terminal/pixel_area.h"

#include <sys/ioctl.h>

namespace host {

PixelArea pixel_area(int columns, int rows, int x_pixels, int y_pixels,
                     const TerminalGraphics& answers) {
  PixelArea a;
  if (columns <= 0 || rows <= 0) return a;
  if (x_pixels > 0 && y_pixels > 0) {
    a.width = x_pixels;
    a.height = y_pixels;
  } else if (answers.cell_width > 0 && answers.cell_height > 0) {
    a.width = answers.cell_width * columns;
    a.height = answers.cell_height * rows;
  } else if (answers.area_width > 0 && answers.area_height > 0) {
    a.width = answers.area_width;
    a.height = answers.area_height;
  } else {
    return a;
  }
  // The remainder belongs to no cell: 1283 pixels over 160 columns give cells 8 wide.
  a.cell_width = a.width / columns;
  a.cell_height = a.height / rows;
  return a;
}

PixelArea assumed_pixel_area(int columns, int rows) {
  TerminalGraphics pc98_cells;
  pc98_cells.cell_width = 8;
  pc98_cells.cell_height = 16;
  return pixel_area(columns, rows, 0, 0, pc98_cells);
}

PixelArea current_pixel_area(int fd, const TerminalGraphics& answers) {
  struct winsize ws {};
  // A failed call gives an all-zero area, for which known() is false.
  if (ioctl(fd, TIOCGWINSZ, &ws) != 0) return {};
  return pixel_area(ws.ws_col, ws.ws_row, ws.ws_xpixel, ws.ws_ypixel, answers);
}

}  // namespace host
