// Where the 640 x 400 picture goes in a window that is not a whole multiple of it: the largest
// rectangle of the picture's shape that fits, centred, and the whole factors by which the
// picture is first enlarged pixel for pixel before it is smoothed down to that rectangle
// (sharp bilinear: edges of the machine's pixels stay sharp, only one seam row blends).
#pragma once

namespace host {

struct WindowFit {
  int x = 0, y = 0, width = 0, height = 0;  // in the window's pixels
  int prescale_x = 1, prescale_y = 1;       // whole factors, each at least 1
};

// `monitor_shape`: the PC-9801 monitor's 4:3, pixels 1.2 times as tall as wide (640 x 480 at
// scale 1); otherwise square pixels (16:10).
WindowFit fit_window(int window_width, int window_height, bool monitor_shape);

}  // namespace host
