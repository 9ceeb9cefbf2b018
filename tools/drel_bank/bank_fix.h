// Repairs what keeps a bank from being read as written although its text is right: line ends
// other than CR LF, lines shorter than 40 bytes (padded with blanks; a separator with "-"), and
// blanks beyond the 40th byte.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/drel_bank/diagnostic.h"

namespace drel_bank {

struct FixResult {
  std::string bank;                     // the repaired bank; meaningful only when ok
  std::vector<Diagnostic> diagnostics;  // lines too long to repair (errors)
  bool ok = false;
  int lines = 0;
  int line_ends = 0;  // LF alone, or none at the end, made CR LF
  int padded = 0;     // lines padded to 40 bytes
  int trimmed = 0;    // lines whose blanks beyond the 40th byte were taken off
};

// A line longer than 40 bytes with more than blanks beyond them cannot be repaired without
// choosing where to break it: that is for `build` of the bank's source.
FixResult fix_bank(std::string_view file);

}  // namespace drel_bank
