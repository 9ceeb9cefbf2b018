// Decoders written for the tests, from the protocols' descriptions: what a terminal would paint
// for the sixel and kitty graphics strings the front end writes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "render/picture.h"

namespace picture_test {

// One sixel image: the size its raster attributes declare and, for every pixel painted, the
// colour register's value in percent (R, G, B).
struct SixelImage {
  int width = 0, height = 0;                              // declared
  int painted_width = 0, painted_height = 0;              // reached by any sixel with a bit set
  std::vector<std::optional<std::array<int, 3>>> pixels;  // painted_width x painted_height
  std::string error;                                      // empty when the bytes were sound
};

// Decodes the first DCS ... q ... ST of `bytes`; `registers` keep their values from image to
// image, as a terminal whose images share registers keeps them.
SixelImage decode_sixel(std::string_view bytes, std::array<std::array<int, 3>, 256>& registers);

// A kitty terminal's screen, as the bytes leave it: CUP moves the cursor (cells of `cell_width` x
// `cell_height` pixels), a=T places an image at the cursor (C=1: the cursor stays), a=d deletes
// one (d=I) or all (d=A). `error` says what was malformed.
struct KittyScreen {
  struct Placement {
    uint32_t id;
    int x, y, z;
    render::Picture image;
  };
  int cell_width = 8, cell_height = 16;
  std::vector<Placement> placements;  // in the order they were made
  int commands = 0;
  std::string error;

  // The screen's top left `width` x `height` pixels: the images by depth, then by age; black
  // where none is.
  render::Picture composite(int width, int height) const;
};
void apply_kitty(std::string_view bytes, KittyScreen& screen);

}  // namespace picture_test
