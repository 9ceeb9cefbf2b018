// The one UTF-8 encoder of drel and drel-bank.
#pragma once

#include <string>

namespace charset {

// Appends the UTF-8 form of a code point (a surrogate or one beyond U+10FFFF as U+FFFD).
void append_utf8(std::string& out, char32_t c);

}  // namespace charset
