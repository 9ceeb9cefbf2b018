#include "host/console_echo.h"

#include <cstdio>

#include "render/charset.h"

namespace host {

void echo_console(const std::string& shift_jis) {
  if (shift_jis.empty()) return;
  std::string text = render::sjis_to_utf8(shift_jis);
  std::fwrite(text.data(), 1, text.size(), stderr);
  if (text.back() != '\n') std::fputc('\n', stderr);
}

}  // namespace host
