// Pictures as PNG files, written through the safe writer.
#pragma once

#include <cstdint>
#include <string>

#include "base/safe_file.h"
#include "render/frame.h"

namespace host {

// The frame (640 x 400) as a PNG file at `path`; false with error ("cannot write PATH: why").
bool write_png_file(const render::Frame& frame, const std::string& path, safe_file::Special special,
                    std::string& error);

// A picture of any size (`rgb`: width x height pixels of three bytes, row by row).
bool write_png_file(const uint8_t* rgb, int width, int height, const std::string& path,
                    safe_file::Special special, std::string& error);

// The frame under `path` only if nothing has that name yet (error_number() EEXIST otherwise).
bool write_new_png_file(const render::Frame& frame, const std::string& path, std::string& error,
                        int& error_number);

}  // namespace host
