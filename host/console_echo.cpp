#include "host/console_echo.h"

#include <cstdio>

#include "render/charset.h"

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

std::string console_text(const std::string& shift_jis) {
  return render::sjis_to_utf8(without_escape_sequences(shift_jis));
}

void echo_console(const std::string& shift_jis) {
  std::string text = console_text(shift_jis);
  if (text.empty()) return;
  std::fwrite(text.data(), 1, text.size(), stderr);
  if (text.back() != '\n') std::fputc('\n', stderr);
}

}  // namespace host
