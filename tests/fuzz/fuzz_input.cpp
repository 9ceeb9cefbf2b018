/*
 * Cuts the fuzzer's bytes at the markers into views that copy nothing, so they last only as long
 * as the input.
 */
#include "tests/fuzz/fuzz_input.h"

namespace fuzz {

std::vector<std::string_view> split_parts(const uint8_t* data, size_t size, size_t count) {
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> parts;
  while (parts.size() + 1 < count) {
    const size_t at = rest.find(kPartMarker);
    if (at == std::string_view::npos) break;
    parts.push_back(rest.substr(0, at));
    rest.remove_prefix(at + kPartMarker.size());
  }
  // The last part keeps any further markers: with count 2, all after the first marker lands here.
  parts.push_back(rest);
  parts.resize(count);
  return parts;
}

}  // namespace fuzz
