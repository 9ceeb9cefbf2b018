// The pixels a window shows on an X server, as a screenshot takes them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace window_test {

// The pixels (R, G, B, row by row) of the first child of the top-level window `top` (a
// terminal's text area), or of `top` itself when it has none. False when they cannot be read.
bool capture_window(const std::string& display_name, unsigned long top, std::vector<uint8_t>& rgb,
                    int& width, int& height);

}  // namespace window_test
