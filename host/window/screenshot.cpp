/*
 * Names a picture after the local time to the second and writes it as a new file, going on to a
 * numbered name while the one tried is taken.
 */
#include "host/window/screenshot.h"

#include <cerrno>
#include <cstdio>

#include "host/frontend/png_file.h"

namespace host {

std::string screenshot_name(const std::tm& t, int attempt) {
  char name[64];
  // tm_year counts from 1900 and tm_mon from 0, so 126 and 11 give "202612".
  std::snprintf(name, sizeof name, "drel-%04d%02d%02d-%02d%02d%02d", t.tm_year + 1900, t.tm_mon + 1,
                t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
  std::string path = name;
  if (attempt > 1) path += "-" + std::to_string(attempt);
  return path + ".png";
}

std::string save_screenshot(const render::Frame& frame, std::time_t now, std::string* error) {
  std::tm local{};
  localtime_r(&now, &local);
  for (int attempt = 1; attempt <= 100; ++attempt) {
    // Never over anything that has the name, not even a file made meanwhile.
    const std::string name = screenshot_name(local, attempt);
    std::string why;
    int error_number = 0;
    if (write_new_png_file(frame, name, why, error_number)) return name;
    // Only a taken name is worth another attempt; any other failure ends the loop with its reason.
    if (error_number == EEXIST) continue;
    if (error) *error = why;
    return "";
  }
  if (error) *error = "too many screenshots in this second";
  return "";
}

}  // namespace host
