/*
 * Takes one key for one question: its grid entry is drawn highlighted, then back in its half's
 * colour once the key has come, and only then does the key change the paper or choose the next
 * step. A changed answer is therefore drawn by the following call for the same question. Marking
 * compares the shared paper with the question bank and sets a flag in the paper, which makes later
 * calls draw the correct answers again.
 */
#include "drill/answer_entry.h"

#include "crt/stdio.h"
#include "drill/answer_sheet.h"
#include "drill/paper.h"
#include "drill/practice_set.h"
#include "drill/sheet_layout.h"
#include "framework/drawing.h"
#include "framework/input_wait.h"
#include "pc98/display/text_screen.h"

int16_t reveal_answer;

namespace {

using sheet::GridPlace;

const char kPass[] = "おめでとう。合格です。";
const char kFail[] = "残念でした。不合格です。";

const int16_t kPassMark = 8;  // correct answers needed in each half

// Writes the label and four empty boxes, which wipes any box filled earlier, so filled boxes must
// be drawn after it.
void draw_entry(const GridPlace& place, int16_t q, int16_t colour) {
  char text[24];
  crt::sprintf(text, sheet::kEntry, q + 1);
  draw_text(place.column, place.row, colour, 0, text);
}

void draw_box(const GridPlace& place, int16_t a, int16_t colour) {
  draw_text(sheet::box_column(place, a), place.row, colour, 0, sheet::kChosenBox);
}

// The grid can show only the answers 1 to 4.
bool drawable(int16_t a) {
  // Answer 0 has no box: its column, 52 in the left half, is the end of the label.
  return a >= 1 && a <= 4;
}

}  // namespace

int16_t show_correct_answer(int16_t q) {
  const GridPlace place = sheet::grid_place(q);
  const int16_t a = question_bank.answer[q][paper.variant[q]];
  const int16_t result = a == paper.chosen_answer[q] ? 1 : 0;
  if (drawable(a)) draw_box(place, a, result ? place.colour : sheet::kWrongAnswerColour);
  return result;
}

int16_t answer_entry(int16_t q) {
  const GridPlace place = sheet::grid_place(q);
  draw_entry(place, q, sheet::kCurrentEntryColour);
  // The correct answer goes first so that the chosen box lies over it: one highlighted box when
  // they agree, two boxes when they differ.
  if (paper.paper_marked || reveal_answer) show_correct_answer(q);
  if (drawable(paper.chosen_answer[q]))
    draw_box(place, paper.chosen_answer[q], sheet::kCurrentEntryColour);

  const KeyCode key = wait_key();

  // This wipes a correct answer that was only revealed; on a marked paper it is drawn again below.
  draw_entry(place, q, place.colour);
  if (paper.paper_marked) show_correct_answer(q);
  if (drawable(paper.chosen_answer[q])) draw_box(place, paper.chosen_answer[q], place.colour);
  // Cleared before the switch, so that a reveal key pressed now can set it for the next call.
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
    // From examination mode, or from 32 and above, F7 goes to set 1; F8 stops at 1. Neither leads
    // back to 0.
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
  // Stays set until run_drill starts a new sheet. Answers can still be changed, and marking again
  // counts them afresh.
  paper.paper_marked = 1;
  int16_t regulations = 0;
  int16_t engineering = 0;
  for (int16_t i = 0; i < kRegulationsQuestions; ++i) {
    regulations = static_cast<int16_t>(regulations + show_correct_answer(i));
    engineering = static_cast<int16_t>(
        engineering + show_correct_answer(static_cast<int16_t>(i + kRegulationsQuestions)));
  }
  draw_counts(regulations, engineering);
  // A pass after a fail on the same paper would leave the end of the longer fail verdict.
  const sheet::TextPlace verdict = sheet::kVerdictPlace;
  text_clear_rect(sheet::kResultLeft, verdict.row, sheet::kResultRight, verdict.row);
  // Each half must pass by itself: 12 and 7 is a fail.
  if (regulations >= kPassMark && engineering >= kPassMark) {
    draw_text(verdict.column, verdict.row, sheet::kCyan, 0, kPass);
  } else {
    draw_text(verdict.column, verdict.row, sheet::kRed, 0, kFail);
  }
}
