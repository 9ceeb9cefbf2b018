// What drel and drel-bank share to speak the user's language: gettext's set-up for a program's
// catalogue, and printf into a string.
#pragma once

#include <cstdarg>
#include <string>

namespace base {

// Takes the language of messages from the environment (LC_MESSAGES alone: the character type,
// numbers and the rest of the C library stay as in the C locale, and every message comes in
// UTF-8), and binds `domain` to the catalogues of `dir` in UTF-8. The C library's own messages
// (strerror's reasons) are bound to UTF-8 too: left to the C locale's character set, a Japanese
// reason would come out as question marks.
void bind_catalogue(const char* domain, const std::string& dir);

// The message in the language bound for `domain` (dgettext), or `msgid` itself.
const char* translate(const char* domain, const char* msgid) __attribute__((format_arg(2)));

// The catalogues' folder: beside the build when the program runs from its build tree, else
// where they were installed, seen from the executable's own folder (bin/../share/locale).
std::string catalogue_dir();

// printf formatting into a string.
std::string format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string vformat(const char* format, va_list args) __attribute__((format(printf, 1, 0)));

}  // namespace base
