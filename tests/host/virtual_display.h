// An X server of the test's own (Xvfb on a free display number) for the window front end's
// tests, with what a desktop user does to a window: find it, type into it, close it.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace window_test {

class VirtualDisplay {
 public:
  // Starts Xvfb, 1280 x 1024 in 24-bit colour; available() is false when it cannot be started
  // (not installed).
  VirtualDisplay();
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  bool available() const { return number_ >= 0; }
  // ":N", for DISPLAY.
  std::string name() const { return ":" + std::to_string(number_); }

  // The id of the top-level window whose _NET_WM_PID is `pid`, waiting up to `seconds` for it
  // to be mapped; 0 when none came.
  unsigned long find_window(pid_t pid, double seconds) const;
  // The window's title.
  std::string window_name(unsigned long window) const;
  // The window's first icon (_NET_WM_ICON) as width, height and ARGB pixels; empty when the
  // window has none.
  struct Icon {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb;
  };
  Icon window_icon(unsigned long window) const;
  // Focuses the window and types the keys (X keysym names: "1 Down F12") through XTEST, as a
  // person types them. False when xdotool failed.
  bool type_keys(unsigned long window, const std::string& keys) const;
  // Resizes the window, as a person dragging its corner does.
  bool resize_window(unsigned long window, int width, int height) const;
  // Asks the window to close, as a window manager's close button does (WM_DELETE_WINDOW).
  bool close_window(unsigned long window) const;

 private:
  pid_t server_ = -1;
  int number_ = -1;
};

}  // namespace window_test
