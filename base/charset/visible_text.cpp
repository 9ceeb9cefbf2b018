/*
 * Walks text one UTF-8 sequence at a time to test it, show it on a terminal or quote it for JSON.
 * utf8_sequence_length alone decides what is well-formed, and the three functions after it step by
 * the length it returns. A bad byte counts as a sequence of length 1, so each loop moves forward
 * and picks up again at the very next byte.
 */
#include "base/charset/visible_text.h"

#include <cstdio>

namespace charset {

namespace {

constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";

}  // namespace

size_t utf8_sequence_length(std::string_view text, size_t pos, bool* valid) {
  // Read without a check, so pos must be below text.size().
  const auto b = static_cast<unsigned char>(text[pos]);
  *valid = false;
  size_t n = 1;
  // The second byte's range, narrower than 80h-BFh after some lead bytes (Unicode's table of
  // well-formed sequences).
  unsigned char low = 0x80, high = 0xBF;
  if (b <= 0x7F) {
    *valid = true;
    return 1;
  } else if (b >= 0xC2 && b <= 0xDF) {
    n = 2;
  } else if (b >= 0xE0 && b <= 0xEF) {
    n = 3;
    if (b == 0xE0) low = 0xA0;   // overlong below
    if (b == 0xED) high = 0x9F;  // surrogates above
  } else if (b >= 0xF0 && b <= 0xF4) {
    n = 4;
    if (b == 0xF0) low = 0x90;   // overlong below
    if (b == 0xF4) high = 0x8F;  // beyond U+10FFFF above
  } else {
    return 1;
  }
  if (pos + n > text.size()) return 1;
  for (size_t i = 1; i < n; ++i) {
    const auto c = static_cast<unsigned char>(text[pos + i]);
    // Only the second byte has a narrowed range: EDh A0h 80h fails at A0h, as high is 9Fh there.
    const unsigned char lo = i == 1 ? low : 0x80, hi = i == 1 ? high : 0xBF;
    if (c < lo || c > hi) return 1;
  }
  *valid = true;
  return n;
}

bool is_valid_utf8(std::string_view text) {
  for (size_t pos = 0; pos < text.size();) {
    bool valid = false;
    pos += utf8_sequence_length(text, pos, &valid);
    if (!valid) return false;
  }
  return true;
}

std::string visible_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t pos = 0; pos < text.size();) {
    bool valid = false;
    const size_t n = utf8_sequence_length(text, pos, &valid);
    const auto b = static_cast<unsigned char>(text[pos]);
    if (!valid) {
      out += kReplacementUtf8;
    } else if (n == 1 && (b < 0x20 || b == 0x7F)) {
      // U+2400 + code, and U+2421 for DEL: E2 90 80 + code.
      const unsigned picture = b == 0x7F ? 0x21 : b;
      out += "\xE2\x90";
      // ESC, 1Bh, ends in 9Bh, which makes U+241B; DEL ends in A1h, U+2421.
      out += static_cast<char>(0x80 + picture);
    } else if (n == 2 && b == 0xC2 && static_cast<unsigned char>(text[pos + 1]) <= 0x9F) {
      // U+0080-U+009F are C2h 80h-9Fh in UTF-8; C2h A0h and up go to the branch below and are
      // kept.
      out += kReplacementUtf8;
    } else {
      out.append(text.substr(pos, n));
    }
    pos += n;
  }
  return out;
}

std::string json_string(std::string_view text) {
  std::string out = "\"";
  out.reserve(text.size() + 2);
  for (size_t pos = 0; pos < text.size();) {
    bool valid = false;
    const size_t n = utf8_sequence_length(text, pos, &valid);
    const auto b = static_cast<unsigned char>(text[pos]);
    if (!valid) {
      out += kReplacementUtf8;
    } else if (b == '"' || b == '\\') {
      out += '\\';
      out += static_cast<char>(b);
    } else if (b < 0x20 || b == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", b);
      out += escaped;
    } else {
      out.append(text.substr(pos, n));
    }
    pos += n;
  }
  out += '"';
  return out;
}

}  // namespace charset
