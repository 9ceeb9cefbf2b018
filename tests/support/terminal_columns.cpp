/*
 * Decodes UTF-8 text one character at a time and adds two columns for a code point in the wide
 * ranges, one for any other.
 */
#include "tests/support/terminal_columns.h"

namespace test_support {

namespace {

// The wide and fullwidth ranges of Unicode's East Asian Width that help texts use.
bool wide(char32_t c) {
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) ||
         (c >= 0x3041 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
         (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) ||
         (c >= 0x1F300 && c <= 0x1FAFF) || (c >= 0x20000 && c <= 0x3FFFD);
}

}  // namespace

int terminal_columns(std::string_view utf8) {
  int columns = 0;
  for (size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    const size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    // The mask drops the length bits: E3h has n = 3, and 7Fh >> 3 = 0Fh leaves 3. With 81h and 82h
    // that becomes 3042h, a wide character.
    char32_t c = n == 1 ? b : b & (0x7F >> n);
    // The second bound keeps a character cut off at the end from reading past the text.
    for (size_t k = 1; k < n && i + k < utf8.size(); ++k) {
      c = c << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    }
    columns += wide(c) ? 2 : 1;
    i += n;
  }
  return columns;
}

}  // namespace test_support
