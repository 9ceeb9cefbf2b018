// Brings a terminal that shows pictures from what it shows to the next frame: the frame at the
// size that fits the terminal's pixels (picture_fit.h), for sixel above its last row and no larger
// than the largest image it draws, at the top left, and of it only the rectangles of cells that
// changed since the last frame sent. The rest of the terminal is cleared as the cell mode clears
// it.
#pragma once

#include <string>

#include "host/terminal/graphics_mode.h"
#include "host/terminal/kitty_layers.h"
#include "host/terminal/picture_fit.h"
#include "host/terminal/pixel_area.h"
#include "host/terminal/sixel_encoder.h"
#include "render/frame.h"
#include "render/picture.h"

namespace host {

class PictureWriter {
 public:
  // `protocol` is sixel or kitty, for a terminal that answered `answers`: sixel images no larger
  // than it said it draws, in as many colour registers as it said it has (16 when it did not,
  // as a VT340 has).
  PictureWriter(Graphics protocol, const TerminalGraphics& answers);

  // The terminal shows something unknown: the next update clears it and sends the whole picture.
  void invalidate() { valid_ = false; }

  // The bytes that make the terminal show `frame` in `area`, inside one synchronized update;
  // empty when it shows it already.
  std::string update(const render::Frame& frame, const PixelArea& area);

  // The bytes that take the picture away before the screen shows something else (kitty keeps
  // an image over a cleared screen; a cleared screen takes sixel images with it).
  std::string clear();

  // The size the picture is shown at in `area`.
  PictureFit fit_for(const PixelArea& area) const;

  // The size the picture is shown at.
  const PictureFit& fit() const { return fit_; }

 private:
  Graphics protocol_;
  int max_width_ = 0, max_height_ = 0;  // 0: no limit known
  SixelEncoder sixel_;
  KittyLayers kitty_;
  render::Picture shown_, next_;
  PictureFit fit_;
  int cell_width_ = 0, cell_height_ = 0;
  bool valid_ = false;
};

}  // namespace host
