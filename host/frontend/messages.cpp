/*
 * Keeps one gettext domain for these messages: init_messages() binds it, tr() looks a text up in
 * it, format_message() fills the text in, and print_message() sends the finished line out with
 * unprintable bytes marked.
 */
#include "host/frontend/messages.h"

#include <cstdarg>
#include <cstdio>

#include "base/charset/visible_text.h"
#include "base/messages.h"

namespace host {

namespace {

constexpr char kDomain[] = "drel";

}  // namespace

void init_messages() {
  base::bind_catalogue(kDomain, base::catalogue_dir());
}

const char* tr(const char* msgid) {
  return base::translate(kDomain, msgid);
}

void print_message(const std::string& line) {
  std::fprintf(stderr, "drel: %s\n", charset::visible_text(line).c_str());
}

std::string format_message(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string out = base::vformat(format, args);
  va_end(args);
  return out;
}

}  // namespace host
