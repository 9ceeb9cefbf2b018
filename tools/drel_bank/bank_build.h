// Bank source to bank: the same lines written in UTF-8 without padding become Shift-JIS lines
// padded to 40 bytes (blanks, or "-" for lines that start with "--"), each ending in CR LF. A
// text line longer than 40 bytes is wrapped into as many bank lines as it needs.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/drel_bank/diagnostic.h"

namespace drel_bank {

struct BuildOptions {
  bool wrap = true;  // false: a line longer than 40 bytes is an error, as the bank needs it
};

struct BuildResult {
  std::string bank;                     // the bank's bytes; meaningful only when ok
  std::vector<Diagnostic> diagnostics;  // conversion findings, then the bank's own
  bool ok = false;                      // no error: the bank may be written
};

// Columns of the diagnostics count the source's characters. The built bank is checked as the
// drill reads it, and its findings are reported at the source lines they come from.
BuildResult build_bank(std::string_view source, const BuildOptions& options = {});

}  // namespace drel_bank
