/*
 * Copies UTF-8 text one sequence at a time, putting a visible mark in place of control characters
 * and malformed sequences. Tabs and line feeds are replaced too, so several lines come out as one.
 */
#include "tools/drel_bank/visible_text.h"

#include "tools/drel_bank/shift_jis.h"

namespace drel_bank {

std::string visible_text(std::string_view utf8) {
  static constexpr std::string_view replacement = "\xEF\xBF\xBD";
  std::string out;
  out.reserve(utf8.size());
  size_t pos = 0;
  while (pos < utf8.size()) {
    bool valid = false;
    const size_t n = utf8_sequence_length(utf8, pos, &valid);
    const auto b = static_cast<unsigned char>(utf8[pos]);
    if (!valid) {
      out += replacement;
    } else if (n == 1 && (b < 0x20 || b == 0x7F)) {
      // U+2400 + code, and U+2421 for DEL: E2 90 80 + code.
      const unsigned picture = b == 0x7F ? 0x21 : b;
      out += "\xE2\x90";
      // ESC (1Bh) becomes E2 90 9B, U+241B.
      out += static_cast<char>(0x80 + picture);
    } else if (n == 2 && b == 0xC2 && static_cast<unsigned char>(utf8[pos + 1]) <= 0x9F) {
      // C2 80 to C2 9F encode the control characters U+0080 to U+009F.
      out += replacement;
    } else {
      out.append(utf8.substr(pos, n));
    }
    pos += n;
  }
  return out;
}

}  // namespace drel_bank
