// The question bank: a Shift-JIS text file of 40-byte lines (42 bytes on disk with CR LF) that
// holds a title and up to 32 variants of each of the 24 questions, each variant a header line
// "?Qnn.a", its text lines and a separator line "--...-". QuestionBank indexes it by line
// number; the text stays in the file, which is read through text-file slot 1.
#pragma once

#include <cstdint>

#include "drill/text_file_slots.h"

inline constexpr int16_t kQuestions = 24;
inline constexpr int16_t kRegulationsQuestions = 12;  // questions 1 to 12; 13 to 24 engineering
inline constexpr int16_t kVariants = 32;
inline constexpr int16_t kBankLineBytes = 40;
inline constexpr int16_t kBankLineStride = 42;  // 40 bytes and CR LF
inline constexpr int16_t kBankMaxLines = 32767;
inline constexpr int16_t kBankSlot = 1;

struct QuestionBank {
  char title[41];  // line 1 up to its first blank
  int16_t variant_count[kQuestions];
  int16_t start_line[kQuestions][kVariants];  // line number of the variant's header
  int16_t answer[kQuestions][kVariants];      // correct answer 1 to 4, 0 for none
  // Separator's line number minus the header's; 0 while no separator has closed the variant.
  int16_t line_count[kQuestions][kVariants];
};

extern QuestionBank question_bank;

// Opens bank_path in slot 1 (it stays open) and indexes it. 0 when every question has a
// variant; 1 after the faults have been written to standard output.
int16_t load_question_bank();
