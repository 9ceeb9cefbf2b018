#include "host/terminal/changed_rects.h"

#include <algorithm>
#include <cstring>

namespace host {

namespace {

// Unchanged cells between two changed ones of a row up to which they share a rectangle.
constexpr int kJoinGap = 3;

bool cell_changed(const render::Picture& a, const render::Picture& b, int x0, int y0, int x1,
                  int y1) {
  const size_t bytes = static_cast<size_t>(x1 - x0) * 3;
  for (int y = y0; y < y1; ++y) {
    const size_t at = (static_cast<size_t>(y) * a.width + x0) * 3;
    if (std::memcmp(&a.rgb[at], &b.rgb[at], bytes) != 0) return true;
  }
  return false;
}

}  // namespace

std::vector<PixelRect> changed_rects(const render::Picture& shown, const render::Picture& next,
                                     int cell_width, int cell_height) {
  std::vector<PixelRect> rects;
  if (next.width <= 0 || next.height <= 0) return rects;
  if (shown.width != next.width || shown.height != next.height ||
      shown.rgb.size() != next.rgb.size()) {
    rects.push_back({0, 0, next.width, next.height});
    return rects;
  }
  cell_width = std::max(cell_width, 1);
  cell_height = std::max(cell_height, 1);
  const int columns = (next.width + cell_width - 1) / cell_width;
  // Runs of the cell row above, [first, last) in cells, and the rectangle each one extends.
  struct Run {
    int first, last;
    size_t rect;
  };
  std::vector<Run> above, here;
  for (int y0 = 0; y0 < next.height; y0 += cell_height) {
    const int y1 = std::min(y0 + cell_height, next.height);
    here.clear();
    int first = -1, last = -1;
    auto close_run = [&] {
      if (first < 0) return;
      const int x0 = first * cell_width;
      const int x1 = std::min(last * cell_width, next.width);
      // The same columns as a run of the row above: that rectangle grows down.
      auto same = std::find_if(above.begin(), above.end(),
                               [&](const Run& r) { return r.first == first && r.last == last; });
      if (same != above.end()) {
        rects[same->rect].height = y1 - rects[same->rect].y;
        here.push_back({first, last, same->rect});
      } else {
        rects.push_back({x0, y0, x1 - x0, y1 - y0});
        here.push_back({first, last, rects.size() - 1});
      }
      first = -1;
    };
    for (int c = 0; c < columns; ++c) {
      const int x0 = c * cell_width;
      const int x1 = std::min(x0 + cell_width, next.width);
      if (!cell_changed(shown, next, x0, y0, x1, y1)) continue;
      if (first >= 0 && c - last > kJoinGap) close_run();
      if (first < 0) first = c;
      last = c + 1;
    }
    close_run();
    std::swap(above, here);
  }
  return rects;
}

}  // namespace host
