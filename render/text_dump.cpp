/*
 * Builds the dump in three passes over one snapshot: the text is decoded into characters, while
 * attributes and codes are printed straight from the arrays, so a right cell's own word shows up
 * only there.
 */
#include "render/text_dump.h"

#include "base/charset/charset.h"
#include "render/text_cells.h"

namespace render {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

void append_hex(std::string& out, unsigned value, int digits) {
  // Highest digit first with leading zeros kept: 0x20 in 4 digits shifts by 12, 8, 4 and 0, giving
  // 0020.
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) out += kHex[(value >> shift) & 0xF];
}

}  // namespace

std::string text_row_utf8(const machine::DisplaySnapshot& snapshot, int row) {
  std::string out;
  for (const TextCell& cell : decode_text_row(snapshot, row)) {
    // A right cell repeats its left cell's character, which would otherwise appear twice.
    if (cell.kind != CellKind::kKanjiRight) charset::append_utf8(out, cell.ch);
  }
  return out;
}

std::string text_dump(const machine::DisplaySnapshot& snapshot, int n) {
  const std::string number = std::to_string(n);
  std::string out;
  // Per cell: three bytes of UTF-8, two hex digits and a separator, four and a separator.
  out.reserve(25 * (80 * 3 + 80 * 3 + 80 * 5) + 100);
  out += "--- screen " + number + "\n";
  for (int r = 0; r < machine::kTextRows; ++r) out += text_row_utf8(snapshot, r) + "\n";
  out += "--- attributes " + number + "\n";
  for (int r = 0; r < machine::kTextRows; ++r) {
    for (int c = 0; c < machine::kTextColumns; ++c) {
      if (c > 0) out += ' ';
      append_hex(out, snapshot.text_attr[r * machine::kTextColumns + c], 2);
    }
    out += '\n';
  }
  out += "--- codes " + number + "\n";
  for (int r = 0; r < machine::kTextRows; ++r) {
    for (int c = 0; c < machine::kTextColumns; ++c) {
      if (c > 0) out += ' ';
      append_hex(out, snapshot.text_code[r * machine::kTextColumns + c], 4);
    }
    out += '\n';
  }
  out += "--- end " + number + "\n";
  return out;
}

}  // namespace render
