#include "drill/answer_entry.h"

#include "crt/stdio.h"
#include "drill/paper.h"
#include "drill/practice_set.h"
#include "framework/drawing.h"
#include "framework/input_wait.h"
#include "pc98/display/text_screen.h"

int16_t reveal_answer;

namespace {

const char kEntry[] = "問%2d. □□□□";
const char kChosenBox[] = "■";
const char kRegulationsCount[] = "法規正解数: %2d 問";
const char kEngineeringCount[] = "工学正解数: %2d 問";
const char kPass[] = "おめでとう。合格です。";
const char kFail[] = "残念でした。不合格です。";

const int16_t kRed = 2;
const int16_t kGreen = 4;
const int16_t kCyan = 5;
const int16_t kYellow = 6;
const int16_t kWhite = 7;
const int16_t kPassMark = 8;  // correct answers needed in each half

// Where a question stands on the answer grid.
struct GridPlace {
  int16_t colour;  // the half's colour
  int16_t column;  // entry column
  int16_t row;
  int16_t first_box;  // column of the box of answer 0, so that answer a is at + 2a
};

GridPlace grid_place(int16_t q) {
  if (q < kRegulationsQuestions) return {kGreen, 48, static_cast<int16_t>(q + 5), 52};
  return {kCyan, 64, static_cast<int16_t>(q - 7), 68};
}

void draw_entry(const GridPlace& place, int16_t q, int16_t colour) {
  char text[24];
  crt::sprintf(text, kEntry, q + 1);
  draw_text(place.column, place.row, colour, 0, text);
}

void draw_box(const GridPlace& place, int16_t a, int16_t colour) {
  draw_text(static_cast<int16_t>(place.first_box + 2 * a), place.row, colour, 0, kChosenBox);
}

// The grid can show only the answers 1 to 4.
bool drawable(int16_t a) {
  return a >= 1 && a <= 4;
}

}  // namespace

int16_t show_correct_answer(int16_t q) {
  const GridPlace place = grid_place(q);
  const int16_t a = question_bank.answer[q][paper.variant[q]];
  const int16_t result = a == paper.chosen_answer[q] ? 1 : 0;
  if (drawable(a)) draw_box(place, a, result ? place.colour : kRed);
  return result;
}

int16_t answer_entry(int16_t q) {
  const GridPlace place = grid_place(q);
  draw_entry(place, q, kYellow);
  if (paper.paper_marked || reveal_answer) show_correct_answer(q);
  if (drawable(paper.chosen_answer[q])) draw_box(place, paper.chosen_answer[q], kYellow);

  const KeyCode key = wait_key();

  draw_entry(place, q, place.colour);
  if (paper.paper_marked) show_correct_answer(q);
  if (drawable(paper.chosen_answer[q])) draw_box(place, paper.chosen_answer[q], place.colour);
  reveal_answer = 0;

  int16_t& chosen = paper.chosen_answer[q];
  switch (key) {
    case kKeyEsc:
    case kKeyShiftQ:
    case kKeyQ:
    case kKeyF10:
      return kQuit;
    case kKey1:  // of the main keyboard
    case kKey2:
    case kKey3:
    case kKey4:
      chosen = static_cast<int16_t>(character_of(key) - '0');
      return q;
    case kKey0:
      chosen = 0;
      return q;
    case kKeyLeft:
      if (chosen > 0) --chosen;
      return q;
    case kKeyRight:
      if (chosen < 4) ++chosen;
      return q;
    case kKeyUp:
    case kKeyShiftB:
    case kKeyB:
      return q == 0 ? static_cast<int16_t>(kQuestions - 1) : static_cast<int16_t>(q - 1);
    case kKeyDown:
    case kKeyShiftN:
    case kKeyN:
      return q == kQuestions - 1 ? static_cast<int16_t>(0) : static_cast<int16_t>(q + 1);
    case kKeyF1:
    case kKeyShiftA:
    case kKeyA:
    case kKeySpace:
      mark_paper();
      return q;
    case kKeyF2:
    case kKeyHelp:
      reveal_answer = 1;
      return q;
    case kKeyF9:
    case kKeyTab:
      return kNewPaper;
    case kKeyF6:
      practice_set = kExaminationMode;
      return kNewPaper;
    case kKeyF7:
      practice_set = practice_set >= kLastPracticeSet ? static_cast<PracticeSet>(1)
                                                      : static_cast<PracticeSet>(practice_set + 1);
      return kNewPaper;
    case kKeyF8:
      practice_set = practice_set <= 1 ? static_cast<PracticeSet>(1)
                                       : static_cast<PracticeSet>(practice_set - 1);
      return kNewPaper;
    default:
      return q;
  }
}

void mark_paper() {
  paper.paper_marked = 1;
  int16_t regulations = 0;
  int16_t engineering = 0;
  for (int16_t i = 0; i < kRegulationsQuestions; ++i) {
    regulations = static_cast<int16_t>(regulations + show_correct_answer(i));
    engineering = static_cast<int16_t>(
        engineering + show_correct_answer(static_cast<int16_t>(i + kRegulationsQuestions)));
  }
  char text[32];
  crt::sprintf(text, kRegulationsCount, regulations);
  draw_text(60, 19, kWhite, 0, text);
  crt::sprintf(text, kEngineeringCount, engineering);
  draw_text(60, 20, kWhite, 0, text);
  // A pass after a fail on the same paper would leave the end of the longer fail verdict.
  text_clear_rect(46, 22, 79, 22);
  if (regulations >= kPassMark && engineering >= kPassMark) {
    draw_text(47, 22, kCyan, 0, kPass);
  } else {
    draw_text(47, 22, kRed, 0, kFail);
  }
}
