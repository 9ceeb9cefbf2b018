#include "host/terminal/picture_writer.h"

#include <algorithm>
#include <vector>

namespace host {

namespace {

void move_to_pixel(std::string& out, int x, int y, int cell_width, int cell_height) {
  out += "\x1b[";
  out += std::to_string(y / cell_height + 1);
  out += ';';
  out += std::to_string(x / cell_width + 1);
  out += 'H';
}

}  // namespace

PictureWriter::PictureWriter(Graphics protocol, const TerminalGraphics& answers)
    : protocol_(protocol), sixel_(answers.registers > 0 ? answers.registers : 16) {
  if (protocol == Graphics::sixel) {
    max_width_ = answers.sixel_max_width;
    max_height_ = answers.sixel_max_height;
  }
}

PictureFit PictureWriter::fit_for(const PixelArea& area) const {
  int width = area.width, height = area.height;
  if (max_width_ > 0 && max_height_ > 0) {
    width = std::min(width, max_width_);
    height = std::min(height, max_height_);
  }
  // A sixel image that reaches the last row scrolls the screen (xterm, also with the cursor
  // beside the image): the picture stays above it.
  if (protocol_ == Graphics::sixel && area.cell_height > 0) {
    height = std::min(height, (area.height / area.cell_height - 1) * area.cell_height);
  }
  return fit_picture(width, height);
}

std::string PictureWriter::update(const render::Frame& frame, const PixelArea& area) {
  const PictureFit fit = fit_for(area);
  if (fit.width != fit_.width || area.cell_width != cell_width_ ||
      area.cell_height != cell_height_) {
    valid_ = false;
  }
  fit_ = fit;
  cell_width_ = area.cell_width > 0 ? area.cell_width : 1;
  cell_height_ = area.cell_height > 0 ? area.cell_height : 1;
  render::scale_frame(frame, fit.width, fit.height, next_);

  std::string body;
  if (!valid_) {
    // Sixel images at the cursor (DECSDM off: scrolling as text does), and the cursor left
    // beside an image rather than under it; set again on every whole picture, since the
    // terminal may have been someone else's in between (a stop).
    if (protocol_ == Graphics::sixel) body += "\x1b[?80l\x1b[?8452h";
    body += "\x1b[0m\x1b[2J";
    shown_ = render::Picture{};
  }
  const std::vector<PixelRect> rects = changed_rects(shown_, next_, cell_width_, cell_height_);
  if (protocol_ == Graphics::kitty) {
    kitty_.update(next_, rects, !valid_, cell_width_, cell_height_, body);
  } else {
    for (const PixelRect& r : rects) {
      move_to_pixel(body, r.x, r.y, cell_width_, cell_height_);
      sixel_.encode(next_, r, body);
    }
  }
  valid_ = true;
  std::swap(shown_, next_);
  if (body.empty()) return body;
  return "\x1b[?2026h" + body + "\x1b[?2026l";
}

std::string PictureWriter::clear() {
  valid_ = false;
  std::string out;
  if (protocol_ == Graphics::kitty) kitty_.clear(out);
  return out;
}

}  // namespace host
