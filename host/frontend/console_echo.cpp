#include "host/frontend/console_echo.h"

#include <cstdio>

#include "base/charset/charset.h"

namespace host {

namespace {

// The console's escape sequences (ESC [ ... final byte, ESC and one byte) moved the cursor or
// switched lines on the emulated screen; in the host's terminal they are left out.
std::string without_escape_sequences(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\x1B') {
      out += text[i];
      continue;
    }
    if (i + 1 < text.size() && text[i + 1] == '[') {
      i += 2;
      while (i < text.size() && !(text[i] >= 0x40 && text[i] <= 0x7E)) ++i;
    } else {
      ++i;
    }
  }
  return out;
}

}  // namespace

std::string console_echo_text(const std::string& shift_jis) {
  const std::string text = charset::sjis_to_utf8(without_escape_sequences(shift_jis));
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    if (c == '\n' || c == '\t' || (c >= 0x20 && c != 0x7F)) {
      out += static_cast<char>(c);
    } else {
      // UTF-8 holds no byte below 80h but the character itself.
      charset::append_utf8(out, c == 0x7F ? 0x2421 : 0x2400 + c);
    }
  }
  if (!out.empty() && out.back() != '\n') out += '\n';
  return out;
}

void echo_console(const std::string& shift_jis) {
  const std::string text = console_echo_text(shift_jis);
  std::fwrite(text.data(), 1, text.size(), stderr);
}

}  // namespace host
