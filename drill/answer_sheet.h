// The answer sheet: title bar, question area, answer grid, result area and the bar of
// function-key labels, drawn afresh for every new paper in either display mode.
#pragma once

#include <cstdint>

void draw_answer_sheet();
void draw_button_bar();
// The counts of correct answers of each half in the result area: 0 and 0 on a new sheet.
void draw_counts(int16_t regulations, int16_t engineering);
