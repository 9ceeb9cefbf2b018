/*
 * Draws the fixed parts of the screen for a new paper and puts the grid and the results back to
 * their empty state over what the last paper left there. Frames and key labels have two forms, one
 * for graphics mode and one for text mode, while the texts keep the same places in both. The grid
 * and result positions come from the sheet layout, so that later marks land on the same cells.
 */
#include "drill/answer_sheet.h"

#include <cstdint>

#include "crt/stdio.h"
#include "drill/bank_path.h"
#include "drill/question_bank.h"
#include "drill/sheet_layout.h"
#include "framework/drawing.h"
#include "framework/settings.h"
#include "pc98/display/text_screen.h"

namespace {

const char kVersionNotice[] = "Ver 2.01  法規・工学 択一式ドリル";
const char kTitleLettering[] = "Ｄｒｅｌ";
const char kGridHeading[] = "解答欄";
const char kAnswerDigits[] = "1 2 3 4";
const char kResultHeading[] = "【成績結果】";

using sheet::kCyan;
using sheet::kWhite;
using sheet::kYellow;
const int16_t kReversed = 4;

struct ButtonLabel {
  const char* text;  // exactly 6 bytes
  int16_t column;
};

// In the order F1 to F10; the blank labels are F3 to F5, which the answer entry ignores.
const ButtonLabel kButtons[10] = {
    {" 採点 ", 3},  {" Help ", 10}, {"      ", 17}, {"      ", 24}, {"      ", 31},
    {" 試験 ", 43}, {" 練習 ", 50}, {"  ↓  ", 57},  {"再挑戦", 64}, {" 終了 ", 71},
};

}  // namespace

void draw_button_bar() {
  int16_t extra = 0;
  if (framework_settings.graphics_mode) {
    for (const ButtonLabel& b : kButtons) {
      // Leaves three pixels beside six 8-pixel columns: the label at column 3 gets 13 to 67 and
      // the next one, at column 10, starts at 69, so neighbours do not touch.
      draw_pixel_box(static_cast<int16_t>(8 * (b.column - 1) - 3), 366,
                     static_cast<int16_t>(8 * (b.column + 5) + 3), 386, 0, 2);
    }
  } else {
    extra = kReversed;
  }
  for (const ButtonLabel& b : kButtons) draw_text(b.column, 24, kCyan, extra, b.text);
}

void draw_answer_sheet() {
  draw_text(41, 1, framework_settings.text_colour, framework_settings.text_attribute,
            kVersionNotice);
  framework_settings.box_margin_x = 7;
  framework_settings.box_margin_y = 0;
  draw_cell_box(1, 1, 2, 1, 0);
  draw_cell_box(3, 1, 78, 1, 0);
  draw_cell_box(79, 1, 80, 1, 0);
  draw_title_lettering(5, 1, kTitleLettering);
  // The same three areas in pixels or in character cells: the question on the left, the grid at
  // the upper right, the results below it.
  if (framework_settings.graphics_mode) {
    draw_pixel_box(1, 34, 347, 358, 0, 0);
    draw_pixel_box(349, 34, 638, 262, 0, 0);
    draw_pixel_box(349, 264, 638, 358, 0, 0);
  } else {
    draw_text_frame(1, 3, 44, 23, 0);
    draw_text_frame(45, 3, 80, 17, 0);
    draw_text_frame(45, 18, 80, 23, 0);
  }
  draw_button_bar();
  draw_text(2, 2, kYellow, 0, question_bank.title);
  draw_text(46, 4, kYellow, 0, kGridHeading);
  // Each digit stands over the right half of its box: the first boxes start at columns 54 and 70,
  // the digits at 55 and 71, and both step by two.
  draw_text(55, 4, kWhite, 0, kAnswerDigits);
  draw_text(71, 4, kWhite, 0, kAnswerDigits);
  char text[32];
  for (int16_t q = 0; q < kRegulationsQuestions; ++q) {
    const sheet::GridPlace left = sheet::grid_place(q);
    const sheet::GridPlace right =
        sheet::grid_place(static_cast<int16_t>(q + kRegulationsQuestions));
    crt::sprintf(text, sheet::kEntryLabel, q + 1);
    draw_text(left.column, left.row, left.colour, 0, text);
    crt::sprintf(text, sheet::kEntryLabel, q + 1 + kRegulationsQuestions);
    draw_text(right.column, right.row, right.colour, 0, text);
    // Starts at the box of answer 1, since answer 0 has none, and covers the boxes filled on the
    // last paper.
    draw_text(sheet::box_column(left, 1), left.row, left.colour, 0, sheet::kEmptyBoxes);
    draw_text(sheet::box_column(right, 1), right.row, right.colour, 0, sheet::kEmptyBoxes);
  }
  draw_text(46, 19, kYellow, 0, kResultHeading);
  draw_counts(0, 0);
  text_clear_rect(sheet::kResultLeft, sheet::kResultFirstRow, sheet::kResultRight,
                  sheet::kVerdictPlace.row);
  draw_text(41, 2, kCyan, 0, bank_path);
}

// The count is padded to two places, so that 9 after 10 leaves no old digit standing.
void draw_counts(int16_t regulations, int16_t engineering) {
  char text[32];
  crt::sprintf(text, sheet::kRegulationsCount, regulations);
  draw_text(sheet::kRegulationsCountPlace.column, sheet::kRegulationsCountPlace.row,
            sheet::kCountColour, 0, text);
  crt::sprintf(text, sheet::kEngineeringCount, engineering);
  draw_text(sheet::kEngineeringCountPlace.column, sheet::kEngineeringCountPlace.row,
            sheet::kCountColour, 0, text);
}
