// Frames as PNG files (libpng), for screenshots and for tests that compare pictures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "render/frame.h"

namespace render {

// Writes the frame as an 8-bit RGB PNG. The file appears only when it has been written whole
// (written to a temporary file beside it, then renamed); on failure nothing is left behind,
// false is returned and *error (when given) says why.
bool write_png(const Frame& frame, const std::string& path, std::string* error = nullptr);

// The same for a picture of any size: `rgb` holds width x height pixels, three bytes each, row
// by row from the top (a window's pixels read back, for instance).
bool write_png_rgb(const uint8_t* rgb, int width, int height, const std::string& path,
                   std::string* error = nullptr);

// Reads a PNG of any size as 8-bit RGB.
bool read_png_rgb(const std::string& path, std::vector<uint8_t>& rgb, int& width, int& height,
                  std::string* error = nullptr);

// Reads a 640 x 400 PNG into a frame (any colour type, converted to 8-bit RGB). False with
// *error on failure or a picture of another size.
bool read_png(const std::string& path, Frame& frame, std::string* error = nullptr);

}  // namespace render
