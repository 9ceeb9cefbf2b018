/*
 * Checks the pixel sizes a terminal gives against what a screen can hold and words the first one
 * that fails as a message. The kernel's window size is tested first, then the answered cell, the
 * answered text area and, for sixel only, the largest image. A pair left at 0 x 0 passes each
 * test, so an empty result does not mean that a size is known.
 */
#include "host/terminal/reported_sizes.h"

#include "host/frontend/messages.h"
#include "host/terminal/picture_fit.h"
#include "host/terminal/pixel_area.h"

namespace host {

namespace {

// Said (either number set) and beyond what a screen holds (or only half said).
bool nonsense(int width, int height, int largest) {
  // Only 0 x 0 counts as not said: 640 x 0 is refused, while a side of exactly `largest` passes.
  if (width == 0 && height == 0) return false;
  return width <= 0 || height <= 0 || width > largest || height > largest;
}

}  // namespace

std::string unusable_sizes(const TerminalGraphics& answers, int x_pixels, int y_pixels,
                           Graphics graphics) {
  if (graphics == Graphics::cells) return {};
  if (nonsense(x_pixels, y_pixels, kLargestAreaPixels)) {
    return format_message(tr("the terminal's window is %d x %d pixels, which no screen holds: "
                             "the screen is drawn in cells"),
                          x_pixels, y_pixels);
  }
  if (nonsense(answers.cell_width, answers.cell_height, kLargestCellPixels)) {
    return format_message(tr("the terminal reports cells of %d x %d pixels, which no screen "
                             "holds: the screen is drawn in cells"),
                          answers.cell_width, answers.cell_height);
  }
  if (nonsense(answers.area_width, answers.area_height, kLargestAreaPixels)) {
    return format_message(tr("the terminal reports a text area of %d x %d pixels, which no "
                             "screen holds: the screen is drawn in cells"),
                          answers.area_width, answers.area_height);
  }
  if (graphics == Graphics::sixel) {
    const int w = answers.sixel_max_width, h = answers.sixel_max_height;
    // Past the first test the pair is 0 x 0 or positive on both sides, so fit_picture is not asked
    // about a limit that was not given.
    if (nonsense(w, h, kLargestAreaPixels) ||
        ((w > 0 || h > 0) && fit_picture(w, h).width < kSmallestPictureWidth)) {
      return format_message(tr("the terminal draws sixel images of at most %d x %d pixels, "
                               "which cannot show the screen: it is drawn in cells"),
                            w, h);
    }
  }
  return {};
}

}  // namespace host
