// A picture in a terminal of the kitty graphics protocol: one image, sent whole once and placed
// at the cursor without moving it, then changed rectangle by rectangle by editing its pixels in
// place (the protocol's frame editing of the image's first frame). Pixels go as 24-bit RGB,
// zlib-compressed, base64 in chunks of 4096 bytes; the terminal is asked not to answer.
#pragma once

#include <cstdint>
#include <string>

#include "host/terminal/changed_rects.h"
#include "render/picture.h"

namespace host {

class KittyEncoder {
 public:
  explicit KittyEncoder(uint32_t image_id = 1) : id_(image_id) {}

  // Appends the whole picture as the image, replacing what it was, placed at the cursor.
  void place(const render::Picture& picture, std::string& out) const;
  // Appends the edit that makes `rect` of the image the same rectangle of `picture`.
  void update(const render::Picture& picture, const PixelRect& rect, std::string& out) const;
  // Appends the deletion of the image and its placement.
  void remove(std::string& out) const;

 private:
  uint32_t id_;
};

}  // namespace host
