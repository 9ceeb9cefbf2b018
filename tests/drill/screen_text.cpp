/*
 * Decodes the code and attribute grids of a snapshot into values that tests can compare. Positions
 * go through cell_index, and text goes through cells_sjis, on which the UTF-8 readers and the row
 * search are built. The search converts the wanted text to Shift-JIS once and compares bytes.
 */
#include "tests/drill/screen_text.h"

#include "tests/drill/fixture_bank.h"
#include "tests/support/shift_jis.h"

namespace drill_test {

namespace {

// Columns and rows count from 1: (1, 1) is index 0 and (1, 2) is index 80. Callers must keep both
// on the screen.
int cell_index(int column, int row) {
  return (row - 1) * machine::kTextColumns + (column - 1);
}

}  // namespace

uint16_t code_at(const machine::DisplaySnapshot& s, int column, int row) {
  return s.text_code[cell_index(column, row)];
}

uint8_t attr_at(const machine::DisplaySnapshot& s, int column, int row) {
  return s.text_attr[cell_index(column, row)];
}

std::string cells_sjis(const machine::DisplaySnapshot& s, int column, int row, int cells) {
  std::string out;
  for (int i = 0; i < cells; ++i) {
    const int index = cell_index(column, row) + i;
    // A run that passes the right edge goes on in the next row; only the end of the grid stops it.
    if (index >= machine::kTextColumns * machine::kTextRows) break;
    const uint16_t word = s.text_code[index];
    const int high = word >> 8;
    const int low = word & 0xFF;
    if (high == 0) {
      out.push_back(static_cast<char>(low));
    } else if (high & 0x80) {
      // The right half of a double-byte character.
    } else {
      // The low byte holds the first JIS byte less 0x20 and the high byte the second: 0x2204 gives
      // JIS 0x24 0x22.
      out += test_support::jis_to_sjis(low + 0x20, high);
    }
  }
  return out;
}

std::string cells_text(const machine::DisplaySnapshot& s, int column, int row, int cells) {
  return utf8(cells_sjis(s, column, row, cells));
}

std::string row_text(const machine::DisplaySnapshot& s, int row) {
  return cells_text(s, 1, row, machine::kTextColumns);
}

int find_row(const machine::DisplaySnapshot& s, const std::string& utf8_text) {
  const std::string wanted = sjis(utf8_text);
  for (int row = 1; row <= machine::kTextRows; ++row) {
    if (cells_sjis(s, 1, row, machine::kTextColumns).find(wanted) != std::string::npos) return row;
  }
  return 0;
}

bool attr_run(const machine::DisplaySnapshot& s, int column, int row, int cells, uint8_t attr) {
  for (int i = 0; i < cells; ++i) {
    if (attr_at(s, column + i, row) != attr) return false;
  }
  return true;
}

}  // namespace drill_test
