// The headless runner's key-script parser on any text. Property: a script parsed without error
// has one step for every comma-separated token.
#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "host/headless/key_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const host::KeyScript script = host::parse_key_script(text);
  if (script.error.empty() && !script.steps.empty() &&
      script.steps.size() != static_cast<size_t>(std::count(text.begin(), text.end(), ',')) + 1) {
    std::abort();
  }
  return 0;
}
