/*
 * Opens its own connection to the named X server, picks the window to read, fetches its pixels as
 * one image and unpacks them into RGB bytes with no padding between rows. The outputs are written
 * only once an image has arrived, so a failure leaves the caller's buffer and sizes as they were.
 */
#include "tests/host/window_capture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace window_test {

bool capture_window(const std::string& display_name, unsigned long top, std::vector<uint8_t>& rgb,
                    int& width, int& height) {
  Display* d = XOpenDisplay(display_name.c_str());
  if (!d) return false;
  Window root, parent, *children = nullptr;
  unsigned count = 0;
  // The text area: the largest child shown (xterm's has one; mlterm's have input windows too).
  Window area = top;
  long largest = 0;
  if (XQueryTree(d, top, &root, &parent, &children, &count)) {
    for (unsigned i = 0; i < count; ++i) {
      XWindowAttributes child;
      if (!XGetWindowAttributes(d, children[i], &child) || child.map_state != IsViewable) continue;
      const long size = static_cast<long>(child.width) * child.height;
      // Strictly greater, so of two equally large children the earlier in the list stays chosen;
      // with no viewable child, the area remains the top-level window.
      if (size > largest) {
        largest = size;
        area = children[i];
      }
    }
  }
  if (children) XFree(children);
  XWindowAttributes a;
  bool ok = XGetWindowAttributes(d, area, &a) != 0;
  XImage* image = ok ? XGetImage(d, area, 0, 0, static_cast<unsigned>(a.width),
                                 static_cast<unsigned>(a.height), AllPlanes, ZPixmap)
                     : nullptr;
  if (image) {
    width = a.width;
    height = a.height;
    rgb.resize(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const unsigned long p = XGetPixel(image, x, y);
        uint8_t* out = &rgb[(static_cast<size_t>(y) * width + x) * 3];
        // The shifts fit masks of 0xff0000, 0xff00 and 0xff: pixel 0x123456 gives 0x12, 0x34,
        // 0x56.
        out[0] = static_cast<uint8_t>((p & image->red_mask) >> 16);
        out[1] = static_cast<uint8_t>((p & image->green_mask) >> 8);
        out[2] = static_cast<uint8_t>(p & image->blue_mask);
      }
    }
    XDestroyImage(image);
  }
  XCloseDisplay(d);
  return image != nullptr;
}

}  // namespace window_test
