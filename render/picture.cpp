#include "render/picture.h"

#include <algorithm>
#include <cstring>

namespace render {

namespace {

constexpr int kBlockWidth = 8, kBlockHeight = 16;  // a text cell of the 25-row screen
constexpr int kBlocksAcross = kFrameWidth / kBlockWidth;

uint32_t packed(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
}

// The commonest colour of every 8 x 16 block of the frame: what a stroke in it is drawn on.
std::vector<uint32_t> block_backgrounds(const Frame& frame) {
  std::vector<uint32_t> out(static_cast<size_t>(kBlocksAcross) * (kFrameHeight / kBlockHeight));
  for (int by = 0; by < kFrameHeight / kBlockHeight; ++by) {
    for (int bx = 0; bx < kBlocksAcross; ++bx) {
      // The frame has 16 palette colours and 8 text colours at most: a short list does.
      uint32_t colours[kBlockWidth * kBlockHeight];
      int counts[kBlockWidth * kBlockHeight];
      int distinct = 0;
      for (int y = by * kBlockHeight; y < (by + 1) * kBlockHeight; ++y) {
        const uint8_t* p =
            &frame.rgb[(static_cast<size_t>(y) * kFrameWidth + bx * kBlockWidth) * 3];
        for (int x = 0; x < kBlockWidth; ++x, p += 3) {
          const uint32_t c = packed(p);
          int i = 0;
          while (i < distinct && colours[i] != c) ++i;
          if (i == distinct) {
            colours[distinct] = c;
            counts[distinct++] = 0;
          }
          ++counts[i];
        }
      }
      int best = 0;
      for (int i = 1; i < distinct; ++i) {
        if (counts[i] > counts[best]) best = i;
      }
      out[static_cast<size_t>(by) * kBlocksAcross + bx] = colours[best];
    }
  }
  return out;
}

// Below scale 1 each picture pixel stands for a few frame pixels (its footprint): it takes the
// colour of the ink among them, a colour other than its block's background, so that a stroke one
// frame pixel wide stays at least one picture pixel wide in its place.
void reduce_keeping_ink(const Frame& frame, Picture& picture) {
  const std::vector<uint32_t> backgrounds = block_backgrounds(frame);
  const int w = picture.width, h = picture.height;
  // The footprint of picture pixel x: the frame pixels sx with sx * w / 640 == x.
  std::vector<int> x_from(static_cast<size_t>(w) + 1);
  // (one frame pixel at least, where the picture is larger in one direction).
  for (int x = 0; x <= w; ++x) x_from[x] = std::min((x * kFrameWidth + w - 1) / w, kFrameWidth - 1);
  for (int y = 0; y < h; ++y) {
    const int y0 = std::min((y * kFrameHeight + h - 1) / h, kFrameHeight - 1);
    const int y1 = std::max(y0 + 1, std::min(((y + 1) * kFrameHeight + h - 1) / h, kFrameHeight));
    uint8_t* out = &picture.rgb[static_cast<size_t>(y) * w * 3];
    for (int x = 0; x < w; ++x, out += 3) {
      const int x0 = x_from[x];
      const int x1 = std::max(x0 + 1, x + 1 == w ? kFrameWidth : x_from[x + 1]);
      const uint32_t back =
          backgrounds[static_cast<size_t>(y0 / kBlockHeight) * kBlocksAcross + x0 / kBlockWidth];
      const uint8_t* chosen = &frame.rgb[(static_cast<size_t>(y0) * kFrameWidth + x0) * 3];
      for (int sy = y0; sy < y1; ++sy) {
        const uint8_t* p = &frame.rgb[(static_cast<size_t>(sy) * kFrameWidth + x0) * 3];
        bool found = false;
        for (int sx = x0; sx < x1; ++sx, p += 3) {
          if (packed(p) != back) {
            chosen = p;
            found = true;
            break;
          }
        }
        if (found) break;
      }
      out[0] = chosen[0];
      out[1] = chosen[1];
      out[2] = chosen[2];
    }
  }
}

}  // namespace

void scale_frame(const Frame& frame, int width, int height, Picture& picture) {
  picture.width = width > 0 ? width : 0;
  picture.height = height > 0 ? height : 0;
  picture.rgb.resize(static_cast<size_t>(picture.width) * picture.height * 3);
  if (picture.width == 0 || picture.height == 0) return;
  if (picture.width < kFrameWidth || picture.height < kFrameHeight) {
    reduce_keeping_ink(frame, picture);
    return;
  }
  std::vector<int> source_x(static_cast<size_t>(picture.width));
  for (int x = 0; x < picture.width; ++x) source_x[x] = x * kFrameWidth / picture.width;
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
