// Where the answer sheet's parts stand and in which colours: the halves of the examination, the
// entries and boxes of the answer grid, and the counts of the result area. The sheet draws them
// empty, the answer entry and the marking draw over them, so all three take their places here.
// Included by the drill's sources only (its texts are compiled to Shift-JIS there).
#pragma once

#include <cstdint>

#include "drill/question_bank.h"

namespace sheet {

// Colours of the text screen (framework colour numbers).
inline constexpr int16_t kRed = 2;
inline constexpr int16_t kGreen = 4;
inline constexpr int16_t kCyan = 5;
inline constexpr int16_t kYellow = 6;
inline constexpr int16_t kWhite = 7;

// The halves: regulations (questions 1 to 12) in green, engineering (13 to 24) in cyan.
inline constexpr int16_t kRegulationsColour = kGreen;
inline constexpr int16_t kEngineeringColour = kCyan;
inline constexpr int16_t kCurrentEntryColour = kYellow;  // the entry that takes the next key
inline constexpr int16_t kWrongAnswerColour = kRed;      // a correct answer the reader missed

// An entry of the answer grid is its label, a blank and four boxes: "問 1. □□□□".
inline constexpr char kEntryLabel[] = "問%2d.";
inline constexpr char kEmptyBoxes[] = "□□□□";
inline constexpr char kEntry[] = "問%2d. □□□□";
inline constexpr char kChosenBox[] = "■";

constexpr bool is_label_blank_boxes(const char* entry) {
  const char* part = kEntryLabel;
  while (*part != '\0') {
    if (*entry++ != *part++) return false;
  }
  if (*entry++ != ' ') return false;
  part = kEmptyBoxes;
  while (*part != '\0') {
    if (*entry++ != *part++) return false;
  }
  return *entry == '\0';
}
static_assert(is_label_blank_boxes(kEntry));

// Where a question stands on the answer grid.
struct GridPlace {
  int16_t colour;  // the half's colour
  int16_t column;  // entry column
  int16_t row;
  int16_t first_box;  // column of the box of answer 0, so that answer a is at + 2a
};

// Question q (0 to 23): the regulations in the left column of the grid, the engineering in the
// right one, each from row 5.
constexpr GridPlace grid_place(int16_t q) {
  if (q < kRegulationsQuestions) {
    return {kRegulationsColour, 48, static_cast<int16_t>(q + 5), 52};
  }
  return {kEngineeringColour, 64, static_cast<int16_t>(q - kRegulationsQuestions + 5), 68};
}

constexpr int16_t box_column(const GridPlace& place, int16_t answer) {
  return static_cast<int16_t>(place.first_box + 2 * answer);
}

// A text's place on the screen.
struct TextPlace {
  int16_t column;
  int16_t row;
};

// The result area: the count of correct answers of each half, and the verdict.
inline constexpr char kRegulationsCount[] = "法規正解数: %2d 問";
inline constexpr char kEngineeringCount[] = "工学正解数: %2d 問";
inline constexpr TextPlace kRegulationsCountPlace = {60, 19};
inline constexpr TextPlace kEngineeringCountPlace = {60, 20};
inline constexpr int16_t kCountColour = kWhite;
// The two lines under the counts, inside the result frame: blank on a new sheet; the verdict
// stands on the second one.
inline constexpr int16_t kResultLeft = 46;
inline constexpr int16_t kResultRight = 79;
inline constexpr int16_t kResultFirstRow = 21;
inline constexpr TextPlace kVerdictPlace = {47, 22};

}  // namespace sheet
