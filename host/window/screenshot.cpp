#include "host/window/screenshot.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "render/png.h"

namespace host {

std::string screenshot_name(const std::tm& t, int attempt) {
  char name[64];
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
    std::string name = screenshot_name(local, attempt);
    std::error_code ec;
    if (std::filesystem::exists(name, ec) || ec) continue;
    if (!render::write_png(frame, name, error)) return "";
    return name;
  }
  if (error) *error = "too many screenshots in this second";
  return "";
}

}  // namespace host
