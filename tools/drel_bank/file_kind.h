// Telling a bank from a bank source, so that a file given to the wrong command is named as
// what it is instead of being reported line by line.
#pragma once

#include <string_view>

namespace drel_bank {

// Not UTF-8, but Shift-JIS throughout with at least one character beyond ASCII, and at least
// half of its lines 40 bytes long.
bool looks_like_bank(std::string_view file);

// UTF-8 throughout, with a character beyond ASCII or no CR LF line end, and fewer than half of
// its lines 40 bytes long.
bool looks_like_source(std::string_view file);

}  // namespace drel_bank
