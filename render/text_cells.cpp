/*
 * Reads a row's code words from left to right and labels each cell, a two-cell character also
 * claiming the cell after it.
 */
#include "render/text_cells.h"

#include "base/charset/charset.h"

namespace render {

TextRow decode_text_row(const machine::DisplaySnapshot& snapshot, int row) {
  TextRow cells;
  const int base = row * machine::kTextColumns;
  for (int c = 0; c < machine::kTextColumns; ++c) {
    const uint16_t word = snapshot.text_code[base + c];
    TextCell& cell = cells[c];
    cell.attr = snapshot.text_attr[base + c];
    cell.code = word;
    if ((word & 0xFF00) == 0) {
      cell.kind = CellKind::kSingle;
      cell.ch = charset::ank_to_unicode(static_cast<uint8_t>(word));
      continue;
    }
    cell.ch = charset::kanji_word_to_unicode(word);
    if (charset::is_one_cell_kanji(word)) {
      cell.kind = CellKind::kKanjiOne;
      continue;
    }
    cell.kind = CellKind::kKanjiLeft;
    if (c + 1 < machine::kTextColumns) {
      // Stepping c here keeps the loop from decoding the right cell's own word: a pair begun at c
      // = 4 fills cell 5 and the loop resumes at 6.
      ++c;
      TextCell& right = cells[c];
      right.kind = CellKind::kKanjiRight;
      right.code = word;
      right.attr = snapshot.text_attr[base + c];
      right.ch = cell.ch;
    }
  }
  return cells;
}

}  // namespace render
