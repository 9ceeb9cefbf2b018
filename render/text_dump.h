// The text dump of the headless runner: the text layer as UTF-8 text, then its attribute bytes and
// code words in hex, 25 rows of 80 cells each:
//   --- screen N / 25 text rows / --- attributes N / 25 rows of "E1 E1 ..." /
//   --- codes N / 25 rows of "0020 2204 ..." / --- end N
#pragma once

#include <string>

#include "machine/display_state.h"

namespace render {

// One text row (0-based) as the PC-9801 shows it, in UTF-8: a two-cell character written once,
// no trailing blanks cut.
std::string text_row_utf8(const machine::DisplaySnapshot& snapshot, int row);

// The whole dump numbered n, each line ended by '\n'.
std::string text_dump(const machine::DisplaySnapshot& snapshot, int n);

}  // namespace render
