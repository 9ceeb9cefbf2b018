// A definition file (ZT.def, DREL.def) read again on the host as the framework reads it, with
// everything it would take otherwise than meant reported: keys that no program of the family
// reads (with the nearest known key), numbers out of their range or read otherwise than written,
// keys given twice, both keys of a switch, the encoding and line ends, and what lies beyond the
// 30720 bytes the framework reads.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/drel_bank/diagnostic.h"

namespace drel_bank {

inline constexpr size_t definition_bytes_read = 30720;

// A name ending in ".def" (any case), or text whose lines are all blank, comments (";") or keys
// that the family reads, with at least one such key or comment, and no bank line among them.
bool looks_like_definitions(const std::string& name, std::string_view file);

// Findings are warnings: the framework refuses no definition file. Columns count bytes.
std::vector<Diagnostic> check_definitions(std::string_view file);
}  // namespace drel_bank
