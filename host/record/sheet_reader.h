// The drill's answer sheet read off the text screen, as a person would read it: which boxes of
// the answer grid hold a ■ and in what colour, which entry is highlighted, the two counts and the
// verdict of the result area, the mode label and the bank's title.
#pragma once

#include <array>
#include <string>

#include "machine/display_state.h"

namespace record {

// Text colour codes of the sheet.
inline constexpr int kRed = 2;
inline constexpr int kYellow = 6;

struct SheetRow {
  std::array<int, 4> box{};  // per answer 1-4: the colour of its ■, or -1 when the box is empty
  int half_colour = 0;       // 4 (regulations) or 5 (engineering)
};

struct Sheet {
  bool shown = false;  // the answer sheet is on the screen
  int mode = -1;       // 0 examination, n practice set n (from the mode label), -1 unreadable
  std::string title;   // the bank's title (row 2), UTF-8
  int current = -1;    // the highlighted question, 0-23, or -1
  std::array<SheetRow, 24> rows{};
  bool verdict = false;  // a verdict stands in the result area
  bool passed = false;
  int regulations = -1;  // the counts as the result area shows them
  int engineering = -1;
};

Sheet read_sheet(const machine::DisplaySnapshot& screen);

// What one row of a marked sheet says: the answer chosen and the correct one (0 for none), and
// whether the chosen one was right. A row with only a ■ in its own colour (or highlighted) was
// answered right, unless the variant has no correct answer (`bank_answer` 0), which only the
// bank tells; bank_answer is -1 when the variant is not known.
struct RowReading {
  int chosen = 0;
  int correct = 0;
  bool right = false;
};
RowReading read_row(const SheetRow& row, bool highlighted, int bank_answer);

}  // namespace record
