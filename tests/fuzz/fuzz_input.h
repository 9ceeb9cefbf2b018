// Inputs of the fuzz targets made of several parts (a bank, definition files, keys...), cut
// apart at a marker line that seeds and dictionaries can hold and mutations can move.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace fuzz {

inline constexpr std::string_view kPartMarker = "\n--8<--\n";

// The first `count` parts of the input; missing ones are empty.
std::vector<std::string_view> split_parts(const uint8_t* data, size_t size, size_t count);

}  // namespace fuzz
