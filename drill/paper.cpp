#include "drill/paper.h"

#include <cstring>

#include "crt/stdio.h"
#include "crt/stdlib.h"
#include "drill/bank_path.h"
#include "drill/practice_set.h"
#include "drill/sheet_layout.h"
#include "framework/drawing.h"
#include "pc98/display/text_screen.h"
#include "pc98/system/keyboard.h"

Paper paper;

namespace {

const char kExaminationLabel[] = "【 試  験 】";
const char kPracticeLabel[] = "【 練習Ａ 】";
const int kPracticeLetterByte = 8;  // the second byte of Ａ (8260h)
const char kBlankLabel[] = "            ";
const char kRegulationsLabel[] = "《 法規 》";
const char kEngineeringLabel[] = "《 工学 》";
const char kNumberLabel[] = "【 問%2d 】 ";
const char kSeekError[] = "Seek error '%s' in %d.\n";

using sheet::kCyan;
using sheet::kGreen;
using sheet::kWhite;
const int16_t kShownLines = 17;

}  // namespace

void mode_label(int16_t set, char* label) {
  if (set < 1) {
    std::memcpy(label, kExaminationLabel, sizeof kExaminationLabel);
    return;
  }
  std::memcpy(label, kPracticeLabel, sizeof kPracticeLabel);
  // An 8-bit addition: sets 27 and on run past Ｚ into codes Shift-JIS leaves unassigned.
  const unsigned letter = static_cast<unsigned char>(label[kPracticeLetterByte]);
  label[kPracticeLetterByte] = static_cast<char>((letter + static_cast<unsigned>(set - 1)) & 0xFF);
}

void compose_paper() {
  char label[sizeof kPracticeLabel];
  mode_label(practice_set, label);
  // The label's cells are blanked first: a letter byte that is no valid trail byte, or that
  // ends the text, leaves cells unwritten, and no part of an earlier label may show in them.
  draw_text(16, 1, kGreen, 0, kBlankLabel);
  draw_text(16, 1, kGreen, 0, label);

  for (int16_t i = 0; i < kQuestions; ++i) {
    const int16_t count = question_bank.variant_count[i];
    if (practice_set < 1) {  // examination mode; the driver keeps the number from going below 0
      // Seeded afresh for every question from the clock's minute and second, as the program
      // always did: within one second each question takes the first number of the same
      // sequence, so the paper depends on the time it was composed and on nothing else.
      int16_t hour = 0, minute = 0, second = 0;
      get_time_of_day(&hour, &minute, &second);
      crt::srand(static_cast<unsigned>(minute + second));
      paper.variant[i] = static_cast<int16_t>(crt::rand() % count);
    } else {
      paper.variant[i] = static_cast<int16_t>((practice_set < count ? practice_set : count) - 1);
    }
    paper.chosen_answer[i] = 0;
  }
}

int16_t show_question(int16_t q) {
  const int16_t v = paper.variant[q];
  const int16_t start = question_bank.start_line[q][v];
  // A header on the last line a bank may have has no line after it (and no text to read).
  const bool has_next_line = start < kBankMaxLines;
  if (has_next_line && seek_line(static_cast<int16_t>(start + 1), kBankSlot) != 0) {
    crt::printf(kSeekError, bank_path, start);
    crt::fflush(crt::stdout);
    return 1;
  }
  if (q < kRegulationsQuestions) {
    draw_text(33, 4, sheet::kRegulationsColour, 0, kRegulationsLabel);
  } else {
    draw_text(33, 4, sheet::kEngineeringColour, 0, kEngineeringLabel);
  }
  char number[16];
  crt::sprintf(number, kNumberLabel, q + 1);
  draw_text(2, 4, kCyan, 0, number);
  text_clear_rect(2, 6, 41, 22);

  const int16_t lines = question_bank.line_count[q][v];
  char text[kBankLineStride];
  for (int16_t i = 1; i <= kShownLines; ++i) {
    if (i >= lines) break;
    read_line(text, kBankSlot);
    text[kBankLineBytes] = '\0';
    draw_text(2, static_cast<int16_t>(5 + i), kWhite, 0, text);
  }
  return 0;
}
