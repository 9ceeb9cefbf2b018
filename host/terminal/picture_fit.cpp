#include "host/terminal/picture_fit.h"

#include <algorithm>

#include "render/frame.h"

namespace host {

PictureFit fit_picture(int area_width, int area_height) {
  constexpr int kW = render::kFrameWidth, kH = render::kFrameHeight;
  if (area_width <= 0 || area_height <= 0) return {};
  area_width = std::min(area_width, kLargestPictureWidth);
  area_height = std::min(area_height, kLargestPictureHeight);
  const int scale = std::min(area_width / kW, area_height / kH);
  if (scale >= 1) return {kW * scale, kH * scale, scale};
  // 8:5: the width that the height allows, and the width of the area, whichever is less.
  int width = std::min(area_width, area_height * kW / kH);
  if (width >= 80) width -= width % 80;
  const int height = width * kH / kW;
  if (width <= 0 || height <= 0) return {};
  return {width, height, 0};
}

}  // namespace host
