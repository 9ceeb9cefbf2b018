// The headless runner's key script: comma-separated tokens, each a key name, one printable
// character, a KeyCode as 0xHHHH, or `dump`.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace host {

struct ScriptStep {
  bool dump = false;      // take a screen dump when the program next waits for a key
  uint16_t key_code = 0;  // otherwise: the key to type
};

struct KeyScript {
  std::vector<ScriptStep> steps;
  std::string error;  // the malformed token, described; empty when the script is sound
};

KeyScript parse_key_script(std::string_view text);

}  // namespace host
