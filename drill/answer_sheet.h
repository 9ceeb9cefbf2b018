// The answer sheet: title bar, question area, answer grid, result area and the bar of
// function-key labels, drawn afresh for every new paper in either display mode.
#pragma once

void draw_answer_sheet();
void draw_button_bar();
