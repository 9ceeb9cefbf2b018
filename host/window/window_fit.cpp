#include "host/window/window_fit.h"

#include <algorithm>

#include "render/frame.h"

namespace host {

namespace {

// The smallest whole factor that makes `from` at least `to`.
int factor_reaching(int from, int to) {
  return std::max(1, (to + from - 1) / from);
}

}  // namespace

WindowFit fit_window(int window_width, int window_height, bool monitor_shape) {
  WindowFit fit;
  if (window_width <= 0 || window_height <= 0) return fit;
  // The shape as a ratio of whole numbers: 640:400 or 640:480.
  const long shape_w = render::kFrameWidth;
  const long shape_h = monitor_shape ? render::kFrameWidth * 3 / 4 : render::kFrameHeight;
  if (window_width * shape_h <= window_height * shape_w) {
    fit.width = window_width;
    fit.height = static_cast<int>(window_width * shape_h / shape_w);
  } else {
    fit.height = window_height;
    fit.width = static_cast<int>(window_height * shape_w / shape_h);
  }
  fit.x = (window_width - fit.width) / 2;
  fit.y = (window_height - fit.height) / 2;
  fit.prescale_x = factor_reaching(render::kFrameWidth, fit.width);
  fit.prescale_y = factor_reaching(render::kFrameHeight, fit.height);
  return fit;
}

}  // namespace host
