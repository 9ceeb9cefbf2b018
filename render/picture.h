// The frame at the size a screen shows it: any width and height, three bytes (R, G, B) a pixel,
// row by row from the top.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "render/frame.h"

namespace render {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;

  Rgb pixel(int x, int y) const {
    const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
    return {p[0], p[1], p[2]};
  }
};

// The frame at width x height. At 640 x 400 or more each picture pixel is the frame pixel nearest
// its top left corner, (x * 640 / width, y * 400 / height): at a whole multiple every frame pixel
// becomes a square of that many pixels. Below, each picture pixel stands for the frame pixels
// from there to the next one's, and takes the first of them (row by row) that is ink, a colour
// other than the commonest of its 8 x 16 block, or else that commonest one: no stroke is lost,
// however thin (strokes closer than the reduction may touch).
void scale_frame(const Frame& frame, int width, int height, Picture& picture);

}  // namespace render
