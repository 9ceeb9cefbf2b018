// The kitty images that together show the picture: the whole picture as one image, then each
// rectangle that changed as an image of its own placed over it at its cell, one depth higher. An
// image that no cell shows any more is deleted, so the terminal holds at most one image a cell.
// (Placing images rather than editing one in place works in every terminal of the protocol.)
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/terminal/changed_rects.h"
#include "render/picture.h"

namespace host {

class KittyLayers {
 public:
  // Appends what makes the terminal show `picture` at its top left, in cells of `cell_width` x
  // `cell_height` pixels: the whole of it when `whole` (every image shown before deleted), else
  // `rects` of it (cell-aligned, as changed_rects gives them).
  void update(const render::Picture& picture, const std::vector<PixelRect>& rects, bool whole,
              int cell_width, int cell_height, std::string& out);
  // Appends the deletion of every image shown.
  void clear(std::string& out);
  // The images the terminal holds.
  size_t images() const { return cells_shown_.size(); }

 private:
  void place(const render::Picture& picture, const PixelRect& rect, std::string& out);

  int cell_width_ = 1, cell_height_ = 1;
  int columns_ = 0, rows_ = 0;
  std::vector<uint32_t> owner_;                    // the image each cell shows (0: none)
  std::unordered_map<uint32_t, int> cells_shown_;  // image -> cells it shows
  uint32_t next_id_ = 1;
  int next_z_ = 0;
};

}  // namespace host
