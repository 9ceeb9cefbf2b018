#include "host/frontend/messages.h"

#include <libintl.h>

#include <clocale>
#include <cstdarg>
#include <cstdio>

#include "base/charset/visible_text.h"
#include "host/frontend/program_dir.h"

namespace host {

namespace {

constexpr char kDomain[] = "drel";

std::string catalogue_dir() {
  return installed_path(std::string(DREL_BUILD_DIR) + "/locale", DREL_LOCALE_DIR_FROM_BIN,
                        DREL_INSTALLED_LOCALE_DIR);
}

}  // namespace

void init_messages() {
  // Only the language of messages: the character type, numbers and the rest of the C library
  // stay as in the C locale, and messages come in UTF-8 like everything else drel writes.
  std::setlocale(LC_MESSAGES, "");
  bindtextdomain(kDomain, catalogue_dir().c_str());
  bind_textdomain_codeset(kDomain, "UTF-8");
}

const char* tr(const char* msgid) {
  return dgettext(kDomain, msgid);
}

void print_message(const std::string& line) {
  std::fprintf(stderr, "drel: %s\n", charset::visible_text(line).c_str());
}

std::string format_message(const char* format, ...) {
  va_list args;
  va_start(args, format);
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
  va_end(args);
  return out;
}

}  // namespace host
