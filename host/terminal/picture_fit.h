// How large the machine's 640 x 400 picture is drawn in a terminal of a given size in pixels.
#pragma once

namespace host {

struct PictureFit {
  int width = 0;  // pixels; 0 when nothing fits
  int height = 0;
  int scale = 0;  // the whole scale, or 0 when the picture is scaled down
};

// The largest picture drawn, whatever the terminal reports: scale 6, more than a 4K screen holds.
inline constexpr int kLargestPictureWidth = 3840;
inline constexpr int kLargestPictureHeight = 2400;

// The largest whole scale at which 640 x 400 fits in area_width x area_height; when even scale 1
// does not fit, the largest picture of the same 8:5 proportions that fits, its width a multiple
// of 80 when it is 80 or more (so that each of the 80 text columns and 25 text rows keeps the
// same number of pixels), each pixel the frame pixel nearest its top left corner.
// Never larger than kLargestPictureWidth x kLargestPictureHeight.
PictureFit fit_picture(int area_width, int area_height);

// The smallest picture drawn: at 480 x 300 (six pixels a column, twelve a row) every stroke of
// the characters still shows (render::scale_frame keeps the ink); below it the screen is shown
// as cells.
inline constexpr int kLegibleWidth = 480, kLegibleHeight = 300;
inline bool legible(const PictureFit& fit) {
  return fit.width >= kLegibleWidth && fit.height >= kLegibleHeight;
}

}  // namespace host
