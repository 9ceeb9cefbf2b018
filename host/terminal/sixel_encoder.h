// Rectangles of a picture as sixel images (a DCS string each) drawn at the cursor: pixels of
// aspect 1:1, six pixel rows a band, one colour register a colour. In each band the colour of most
// pixels is painted over the whole band first and the others over it, so a screen of text costs
// about the bytes of its strokes.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "host/terminal/changed_rects.h"
#include "render/picture.h"

namespace host {

class SixelEncoder {
 public:
  // `registers`: the colour registers the terminal has (2 to 256). A colour keeps its register
  // from image to image while they last, so that a terminal whose registers all images share
  // does not recolour what it showed before.
  explicit SixelEncoder(int registers = 16);

  // Appends the image of `rect` of `picture`.
  void encode(const render::Picture& picture, const PixelRect& rect, std::string& out);

 private:
  int register_for(render::Rgb c);
  // The register of each colour: their own while the registers last; else they start over for
  // this image, and a colour past them takes the nearest register it has.
  std::vector<int> registers_of(const std::vector<render::Rgb>& colours);
  // The definitions of the registers the image uses.
  void append_palette(const std::vector<int>& reg, std::string& out) const;

  int registers_;
  std::vector<render::Rgb> assigned_;  // register n holds assigned_[n]
};

// A colour component 0-255 as sixel's percent, rounded.
int sixel_percent(int component);

}  // namespace host
