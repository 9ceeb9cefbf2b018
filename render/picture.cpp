/*
 * Resamples a frame to any size by picking one frame pixel for each picture pixel, without
 * blending. Rows that fall on the same frame row are copied instead of sampled again.
 */
#include "render/picture.h"

#include <cstring>

namespace render {

void scale_frame(const Frame& frame, int width, int height, Picture& picture) {
  picture.width = width > 0 ? width : 0;
  picture.height = height > 0 ? height : 0;
  picture.rgb.resize(static_cast<size_t>(picture.width) * picture.height * 3);
  if (picture.width == 0 || picture.height == 0) return;
  std::vector<int> source_x(static_cast<size_t>(picture.width));
  // At width 1280, x = 3 takes frame column 3 * 640 / 1280 = 1.
  for (int x = 0; x < picture.width; ++x) source_x[x] = x * kFrameWidth / picture.width;
  // Matches no frame row, so the first picture row is sampled and the copy below always has a row
  // above it.
  int last_source_y = -1;
  for (int y = 0; y < picture.height; ++y) {
    const int sy = y * kFrameHeight / picture.height;
    uint8_t* out = &picture.rgb[static_cast<size_t>(y) * picture.width * 3];
    if (sy == last_source_y) {
      // The same frame row as the picture row above it.
      std::memcpy(out, out - static_cast<size_t>(picture.width) * 3,
                  static_cast<size_t>(picture.width) * 3);
      continue;
    }
    last_source_y = sy;
    const uint8_t* row = &frame.rgb[static_cast<size_t>(sy) * kFrameWidth * 3];
    for (int x = 0; x < picture.width; ++x, out += 3) {
      const uint8_t* p = row + source_x[x] * 3;
      out[0] = p[0];
      out[1] = p[1];
      out[2] = p[2];
    }
  }
}

}  // namespace render
