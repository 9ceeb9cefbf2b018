// Where the picture goes in a window of any size, and by what whole factors it is enlarged
// before it is smoothed down to that place.
#include "host/window/window_fit.h"

#include <gtest/gtest.h>

namespace {

struct FitCase {
  int window_width, window_height;
  bool monitor_shape;
  host::WindowFit expected;
};

TEST(WindowFit, LargestRectangleOfThePicturesShapeCentredWithFactorsThatReachIt) {
  const FitCase cases[] = {
      // Whole multiples fill the window with the same factors.
      {640, 400, false, {0, 0, 640, 400, 1, 1}},
      {1280, 800, false, {0, 0, 1280, 800, 2, 2}},
      // Wider than 16:10: bars left and right; taller: above and below.
      {1500, 900, false, {30, 0, 1440, 900, 3, 3}},
      {1000, 1000, false, {0, 187, 1000, 625, 2, 2}},
      // One pixel more than a multiple takes the next factor.
      {641, 401, false, {0, 0, 641, 400, 2, 1}},
      // The monitor's 4:3: 400 rows shown as 480, 960, 1080.
      {640, 480, true, {0, 0, 640, 480, 1, 2}},
      {1280, 960, true, {0, 0, 1280, 960, 2, 3}},
      {1920, 1080, true, {240, 0, 1440, 1080, 3, 3}},
      // No room at all.
      {0, 0, false, {0, 0, 0, 0, 1, 1}},
  };
  for (const FitCase& c : cases) {
    const host::WindowFit fit = host::fit_window(c.window_width, c.window_height, c.monitor_shape);
    SCOPED_TRACE(std::to_string(c.window_width) + " x " + std::to_string(c.window_height) +
                 (c.monitor_shape ? " 4:3" : ""));
    EXPECT_EQ(fit.x, c.expected.x);
    EXPECT_EQ(fit.y, c.expected.y);
    EXPECT_EQ(fit.width, c.expected.width);
    EXPECT_EQ(fit.height, c.expected.height);
    EXPECT_EQ(fit.prescale_x, c.expected.prescale_x);
    EXPECT_EQ(fit.prescale_y, c.expected.prescale_y);
  }
}

}  // namespace
