// The text layer read cell by cell as the PC-9801 shows it: which cells begin a character, which
// are the right half of a two-cell character, and the character each one shows.
#pragma once

#include <array>
#include <cstdint>

#include "machine/display_state.h"

namespace render {

enum class CellKind : uint8_t {
  kSingle,     // a single-byte character in one cell
  kKanjiOne,   // a double-byte character of JIS rows 29h-2Bh, one cell
  kKanjiLeft,  // the left cell of a two-cell character
  kKanjiRight  // the right cell: shows the right half of the character begun to its left
};

struct TextCell {
  CellKind kind = CellKind::kSingle;
  uint16_t code = 0x0020;  // the code word of the character the cell shows (for a right cell: the
                           // word of the left cell, whatever this cell holds)
  uint8_t attr = 0;        // this cell's own attribute byte
  char32_t ch = U' ';      // the character as Unicode (charset::kReplacement when it has none)
};

using TextRow = std::array<TextCell, machine::kTextColumns>;

// Row `row` (0-based) of the text layer: the 80 words from row x 80. A cell whose word has a
// non-zero high byte begins a two-cell character, unless it is of JIS rows 29h-2Bh; the next cell
// then shows its right half. A character begun in column 80 loses its right half.
TextRow decode_text_row(const machine::DisplaySnapshot& snapshot, int row);

}  // namespace render
