// The terminal key parser on any bytes, fed in pieces of the input's choosing, with key strings
// of a terminfo entry taken from the input too. Properties: a timeout leaves nothing held, and
// no piece yields more keys than it has bytes (plus those it releases).
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "host/terminal/key_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  host::KeyParser parser;
  // Leading "\x1b...\n" lines are terminfo key strings, each for a key of its own.
  for (uint16_t n = 0; n < 8 && !input.empty() && input[0] == '\x1b'; ++n) {
    const size_t end = input.find('\n');
    if (end == std::string_view::npos) break;
    parser.add_sequence(std::string(input.substr(0, end)), static_cast<uint16_t>(0x6200 + n));
    input.remove_prefix(end + 1);
  }
  // The rest arrives in pieces: a 0xFF byte ends a piece, a 0xFE byte is a pause (a timeout).
  std::vector<host::KeyCode> keys;
  size_t held = 0;
  size_t start = 0;
  for (size_t i = 0; i <= input.size(); ++i) {
    if (i < input.size() && input[i] != '\xFF' && input[i] != '\xFE') continue;
    const std::string_view piece = input.substr(start, i - start);
    const size_t before = keys.size();
    parser.feed(piece, keys);
    if (keys.size() - before > piece.size() + held) std::abort();
    held = parser.waiting() ? held + piece.size() : 0;
    if (i < input.size() && input[i] == '\xFE') {
      parser.timeout(keys);
      if (parser.waiting()) std::abort();
      held = 0;
    }
    start = i + 1;
  }
  parser.timeout(keys);
  if (parser.waiting()) std::abort();
  return 0;
}
