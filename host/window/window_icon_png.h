// The bytes of the window icon's PNG file, generated at build time from the hicolor icon.
#pragma once

#include <cstddef>

namespace host {

extern const unsigned char kWindowIconPng[];
extern const size_t kWindowIconPngSize;

}  // namespace host
