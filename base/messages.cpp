#include "base/messages.h"

#include <libintl.h>

#include <clocale>
#include <cstdio>

#include "base/installed_path.h"

namespace base {

void bind_catalogue(const char* domain, const std::string& dir) {
  std::setlocale(LC_MESSAGES, "");
  bindtextdomain(domain, dir.c_str());
  bind_textdomain_codeset(domain, "UTF-8");
  bind_textdomain_codeset("libc", "UTF-8");
}

std::string catalogue_dir() {
  return installed_path(std::string(DREL_BUILD_DIR) + "/locale", DREL_LOCALE_DIR_FROM_BIN,
                        DREL_INSTALLED_LOCALE_DIR);
}

std::string vformat(const char* format, va_list args) {
  va_list copy;
  va_copy(copy, args);
  const int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string out;
  if (n > 0) {
    out.resize(static_cast<size_t>(n) + 1);
    std::vsnprintf(out.data(), out.size(), format, args);
    out.resize(static_cast<size_t>(n));
  }
  return out;
}

std::string format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string out = vformat(format, args);
  va_end(args);
  return out;
}

}  // namespace base
