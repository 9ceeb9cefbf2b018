// Telling a bank from a bank source, so that a file given to the wrong command is named as
// what it is instead of being reported line by line.
#pragma once

#include <string_view>

#include "tools/drel_bank/diagnostic.h"

namespace drel_bank {

// Not UTF-8, but Shift-JIS throughout with at least one character beyond ASCII, and at least
// half of its lines 40 bytes long.
bool looks_like_bank(std::string_view file);

// UTF-8 throughout, with a character beyond ASCII or no CR LF line end, and fewer than half of
// its lines 40 bytes long.
bool looks_like_source(std::string_view file);

// The one finding, at line 1, of a file given to the wrong command: a bank where a source was
// wanted (`bank` true), or a source where a bank was; it names the command the file is for.
Diagnostic wrong_kind_of_file(bool bank);

}  // namespace drel_bank
