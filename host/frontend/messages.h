// drel's own messages in the language of the user's locale: gettext's catalogue of the domain
// "drel" (Japanese under a Japanese locale), English where there is no translation.
#pragma once

#include <string>

namespace host {

// Takes the locale's messages from the environment and finds the catalogues: beside the build
// when drel runs from its build tree, else where they were installed, seen from the executable's
// own folder (bin/../share/locale) as drive A: is.
void init_messages();

// The message in the user's language.
const char* tr(const char* msgid) __attribute__((format_arg(1)));

// "drel: LINE" on standard error, with every control and every byte that is not UTF-8 in it
// shown as a visible mark (base/charset/visible_text.h): messages name outside data.
void print_message(const std::string& line);

// printf formatting of a (translated) message into a string.
std::string format_message(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace host
