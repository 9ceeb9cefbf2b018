// Which parts of a picture changed since the last one sent to the terminal, as rectangles on the
// terminal's cell grid: a picture drawn into a terminal starts at a cell's top left corner.
#pragma once

#include <vector>

#include "render/picture.h"

namespace host {

struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const PixelRect&) const = default;
};

// Rectangles of whole cells (cell_width x cell_height pixels, cut at the picture's right and
// bottom edges) that together cover every pixel where `next` differs from `shown`; the whole
// picture when `shown` has another size. Changed cells of a cell row close enough together
// share one rectangle (a rectangle's own bytes cost more than a few unchanged cells), and
// rectangles of consecutive cell rows over the same columns are joined.
std::vector<PixelRect> changed_rects(const render::Picture& shown, const render::Picture& next,
                                     int cell_width, int cell_height);

}  // namespace host
