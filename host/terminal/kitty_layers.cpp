/*
 * Tracks which image each cell shows, so that images can be stacked and dropped once wholly
 * covered. A whole update sets the cell size and the grid, then places one image; later updates
 * place changed rectangles by that grid, so a whole one must come first.
 */
#include "host/terminal/kitty_layers.h"

#include <algorithm>

#include "host/terminal/kitty_encoder.h"

namespace host {

namespace {

// Image ids stay below 2^31: some terminals keep them in a signed int.
constexpr uint32_t kLastId = 0x7FFFFFFF;

}  // namespace

void KittyLayers::clear(std::string& out) {
  for (const auto& [id, cells] : cells_shown_) append_kitty_removal(id, out);
  cells_shown_.clear();
  std::fill(owner_.begin(), owner_.end(), 0);
}

void KittyLayers::place(const render::Picture& picture, const PixelRect& rect, std::string& out) {
  // Skips ids still shown, which would be replaced, and 0, which marks a cell without an image.
  while (cells_shown_.count(next_id_) || next_id_ == 0) {
    next_id_ = next_id_ >= kLastId ? 1 : next_id_ + 1;
  }
  const uint32_t id = next_id_;
  next_id_ = next_id_ >= kLastId ? 1 : next_id_ + 1;
  const int c0 = rect.x / cell_width_, r0 = rect.y / cell_height_;
  // Rounded up to count partly covered cells: with 8-pixel cells, x = 16 and width 20 give c1 = 43
  // / 8 = 5, so columns 2 to 4.
  const int c1 = std::min(columns_, (rect.x + rect.width + cell_width_ - 1) / cell_width_);
  const int r1 = std::min(rows_, (rect.y + rect.height + cell_height_ - 1) / cell_height_);
  out += "\x1b[" + std::to_string(r0 + 1) + ";" + std::to_string(c0 + 1) + "H";
  append_kitty_image(picture, rect, id, next_z_++, out);
  int cells = 0;
  for (int r = r0; r < r1; ++r) {
    for (int c = c0; c < c1; ++c) {
      uint32_t& owner = owner_[static_cast<size_t>(r) * columns_ + c];
      if (owner != 0) {
        auto before = cells_shown_.find(owner);
        // The new image is already in the output here, so the old one goes only after its cells
        // are covered.
        if (before != cells_shown_.end() && --before->second == 0) {
          append_kitty_removal(owner, out);
          cells_shown_.erase(before);
        }
      }
      owner = id;
      ++cells;
    }
  }
  cells_shown_[id] = cells;
}

void KittyLayers::update(const render::Picture& picture, const std::vector<PixelRect>& rects,
                         bool whole, int cell_width, int cell_height, std::string& out) {
  if (picture.width <= 0 || picture.height <= 0) return;
  if (whole) {
    clear(out);
    cell_width_ = std::max(cell_width, 1);
    cell_height_ = std::max(cell_height, 1);
    columns_ = (picture.width + cell_width_ - 1) / cell_width_;
    rows_ = (picture.height + cell_height_ - 1) / cell_height_;
    owner_.assign(static_cast<size_t>(columns_) * rows_, 0);
    // Depths can restart because clear() has deleted every older image.
    next_z_ = 0;
    place(picture, {0, 0, picture.width, picture.height}, out);
    return;
  }
  for (const PixelRect& r : rects) place(picture, r, out);
}

}  // namespace host
