// Answer entry and marking: one key per call on the current question's entry of the answer
// grid, the correct answers drawn into the grid, the counts of each half and the verdict.
#pragma once

#include <cstdint>

inline constexpr int16_t kQuit = -1;
inline constexpr int16_t kNewPaper = -2;

// Set by the reveal keys; the next answer_entry shows the current question's correct answer.
extern int16_t reveal_answer;

// Takes one key for question q (0 to 23). The next current question, kQuit or kNewPaper.
int16_t answer_entry(int16_t q);
void mark_paper();
// Draws the correct answer of q into the grid, red when the chosen answer differs. 1 when the
// chosen answer is the correct one.
int16_t show_correct_answer(int16_t q);
