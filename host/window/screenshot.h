// F12: the screen as it is now, as a PNG file in the current folder.
#pragma once

#include <ctime>
#include <string>

#include "render/frame.h"

namespace host {

// "drel-20261220-051502.png" for that local time; "-2", "-3"... before ".png" for a later
// screenshot in the same second (`attempt` 2, 3...).
std::string screenshot_name(const std::tm& local_time, int attempt = 1);

// Writes the frame under the first of those names that no file has yet. Returns the name, or
// an empty string with *error set.
std::string save_screenshot(const render::Frame& frame, std::time_t now, std::string* error);

}  // namespace host
