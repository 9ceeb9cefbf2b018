// Frames as PNG pictures (libpng), for screenshots and for tests that compare pictures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "render/frame.h"

namespace render {

// The frame as the bytes of an 8-bit RGB PNG file (the host writes them where it is told). False
// with *error (when given) on failure.
bool encode_png(const Frame& frame, std::string& png, std::string* error = nullptr);

// The same for a picture of any size: `rgb` holds width x height pixels, three bytes each, row
// by row from the top (a window's pixels read back, for instance).
bool encode_png_rgb(const uint8_t* rgb, int width, int height, std::string& png,
                    std::string* error = nullptr);

// Reads a PNG of any size as 8-bit RGB.
bool read_png_rgb(const std::string& path, std::vector<uint8_t>& rgb, int& width, int& height,
                  std::string* error = nullptr);

// Reads a 640 x 400 PNG into a frame (any colour type, converted to 8-bit RGB). False with
// *error on failure or a picture of another size.
bool read_png(const std::string& path, Frame& frame, std::string* error = nullptr);

}  // namespace render
