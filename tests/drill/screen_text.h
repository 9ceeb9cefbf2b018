// Reading the text screen of a display snapshot back: cells as Shift-JIS bytes (by the inverse
// of the text writer's JIS rule) or UTF-8, attribute bytes, and searches over rows.
#pragma once

#include <cstdint>
#include <string>

#include "machine/display_state.h"

namespace drill_test {

// Attribute bytes of the framework colours with the normal attribute.
inline constexpr uint8_t kAttrRed = 0x41;
inline constexpr uint8_t kAttrGreen = 0x81;
inline constexpr uint8_t kAttrCyan = 0xA1;
inline constexpr uint8_t kAttrYellow = 0xC1;
inline constexpr uint8_t kAttrWhite = 0xE1;

uint16_t code_at(const machine::DisplaySnapshot& s, int column, int row);
uint8_t attr_at(const machine::DisplaySnapshot& s, int column, int row);
// `cells` cells from (column, row) as Shift-JIS: a double-byte character's right cell adds no
// byte, so a text drawn there reads back as the bytes that were drawn.
std::string cells_sjis(const machine::DisplaySnapshot& s, int column, int row, int cells);
// The same as UTF-8.
std::string cells_text(const machine::DisplaySnapshot& s, int column, int row, int cells);
// Row as UTF-8, all 80 cells.
std::string row_text(const machine::DisplaySnapshot& s, int row);
// The first row (1 to 25) that holds the UTF-8 text, or 0.
int find_row(const machine::DisplaySnapshot& s, const std::string& utf8_text);
// True when every cell of the run has this attribute.
bool attr_run(const machine::DisplaySnapshot& s, int column, int row, int cells, uint8_t attr);

}  // namespace drill_test
