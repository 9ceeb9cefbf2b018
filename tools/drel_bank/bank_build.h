// Bank source to bank: the same lines written in UTF-8 without padding become Shift-JIS lines
// padded to 40 bytes (blanks, or "-" for lines that start with "--"), each ending in CR LF.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "diagnostic.h"

namespace drel_bank {

struct BuildResult {
  std::string bank;                     // the bank's bytes; meaningful only when ok
  std::vector<Diagnostic> diagnostics;  // conversion faults, then the bank's own findings
  bool ok = false;                      // no error: the bank may be written
};

// Columns of the diagnostics count the source's characters. The built bank is checked as the
// drill reads it, and its findings are reported at the source lines they come from.
BuildResult build_bank(std::string_view source);

}  // namespace drel_bank
