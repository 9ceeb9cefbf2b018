// A definition file in UTF-8 and back: the source form, edited in any editor, holds the file's
// lines in UTF-8 with LF ends; built, it is Shift-JIS with CR LF ends, as MS-DOS text is.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/drel_bank/diagnostic.h"

namespace drel_bank {

struct DefinitionText {
  std::string bytes;                    // the result; meaningful only when ok
  std::vector<Diagnostic> diagnostics;  // what stops it, then (building) the file's warnings
  bool ok = false;
};

// A byte that is no Shift-JIS character, or one that would not come back as the same bytes,
// stops it: the file is then edited as it is.
DefinitionText definitions_to_source(std::string_view file);

// A character that Shift-JIS lacks, a control character other than TAB, or invalid UTF-8
// stops it; the built file is checked as the framework reads it.
DefinitionText build_definitions(std::string_view source);

}  // namespace drel_bank
