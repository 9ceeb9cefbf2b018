// Decoders written for the tests, from the protocols' descriptions: what a terminal would paint
// for the sixel and kitty graphics strings the front end writes.
#pragma once

#include <array>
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

// A kitty terminal's one image, as the commands of `bytes` leave it (a=T makes it, a=f with r=1
// edits it, a=d deletes it). `error` says what was malformed.
struct KittyScreen {
  bool present = false;
  render::Picture image;
  int commands = 0;
  std::string error;
};
void apply_kitty(std::string_view bytes, KittyScreen& screen);

}  // namespace picture_test
