// Bank to bank source: the way back to UTF-8, such that building the source gives the bank's
// bytes again (but for IBM-extension codes, which come back as the NEC-selected codes of the same
// characters, the ones the drill shows).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/drel_bank/diagnostic.h"

namespace drel_bank {

struct SourceResult {
  std::string source;                   // UTF-8, LF line ends; meaningful only when ok
  std::vector<Diagnostic> diagnostics;  // the bank's faults, or what cannot be written back
  bool ok = false;
};

// A bank that the drill would refuse, or one with bytes that have no UTF-8 form building back
// to the same bytes (invalid or unassigned codes, control characters, a character split by
// the 40th byte, a duplicate code of code page 932), gives no source.
SourceResult bank_to_source(std::string_view bank);

}  // namespace drel_bank
