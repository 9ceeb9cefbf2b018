// The paper: one variant of each of the 24 questions, the user's answers and whether the paper
// has been marked; composed for the practice set number and shown one question at a time.
#pragma once

#include <cstdint>

#include "drill/question_bank.h"

struct Paper {
  int16_t variant[kQuestions];        // 0 to variant_count - 1 of the question
  int16_t chosen_answer[kQuestions];  // 0 none, 1 to 4
  uint8_t paper_marked;
};

extern Paper paper;

// Chooses the variants for practice_set, clears the answers and draws the mode label.
void compose_paper();
// Draws question q (0 to 23) in the question area from the bank file. 0, or 1 when the bank
// file could not be positioned (the message has been written).
int16_t show_question(int16_t q);
// The mode label for a practice set: "【 試  験 】", or "【 練習Ａ 】" with the letter advanced
// by set - 1 (13 bytes with the NUL).
void mode_label(int16_t set, char* label);
