// Frames as PNG files (libpng), for screenshots and for tests that compare pictures.
#pragma once

#include <string>

#include "render/frame.h"

namespace render {

// Writes the frame as an 8-bit RGB PNG. The file appears only when it has been written whole
// (written to a temporary file beside it, then renamed); on failure nothing is left behind,
// false is returned and *error (when given) says why.
bool write_png(const Frame& frame, const std::string& path, std::string* error = nullptr);

// Reads a 640 x 400 PNG into a frame (any colour type, converted to 8-bit RGB). False with
// *error on failure or a picture of another size.
bool read_png(const std::string& path, Frame& frame, std::string* error = nullptr);

}  // namespace render
