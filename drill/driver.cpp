/*
 * Runs the program from cleared state to exit status, with the same closing steps whether or not
 * the bank loaded. The drill is two nested loops: the outer one makes a sheet and a paper, the
 * inner one shows a question and takes a key. What the answer entry returns decides which of them
 * goes on.
 */
#include "drill/driver.h"

#include "crt/stdio.h"
#include "crt/stdlib.h"
#include "drill/answer_entry.h"
#include "drill/answer_sheet.h"
#include "drill/bank_path.h"
#include "drill/paper.h"
#include "drill/practice_set.h"
#include "drill/question_bank.h"
#include "drill/text_file_slots.h"
#include "framework/definitions.h"
#include "framework/input_wait.h"
#include "framework/startup.h"

PracticeSet practice_set;
int16_t driver_result;
int16_t current_question;

namespace {

// The drill's state as the program is loaded: all zero.
void reset_drill_state() {
  question_bank = QuestionBank{};
  paper = Paper{};
  reveal_answer = 0;
  practice_set = kExaminationMode;
  driver_result = 0;
  current_question = 0;
  bank_path[0] = '\0';
  bank_path_too_long = 0;
}

}  // namespace

void parse_drill_options(int16_t argc, char** argv) {
  // Goes from right to left so that the leftmost option is stored last: /Q3 /Q5 gives set 3. The
  // value follows the letter directly, so a bare /F sets an empty path.
  for (int16_t i = static_cast<int16_t>(argc - 1); i >= 1; --i) {
    const char* arg = argv[i];
    if (arg[0] != '/' && arg[0] != '-') continue;
    switch (arg[1]) {
      case 'F':
      case 'f':
        set_bank_path(arg + 2);
        break;
      case 'Q':
      case 'q': {
        // A negative number is no practice set: examination mode, as /Q0 and /Qx are.
        const int set = crt::atoi(arg + 2);
        // There is no upper limit here, as compose_paper falls back to a question's last variant.
        // /Q40000 wraps to -25536 in atoi and so gives examination mode.
        practice_set = set > 0 ? static_cast<PracticeSet>(set) : kExaminationMode;
        break;
      }
      default:
        break;
    }
  }
}

int16_t run_drill() {
  int16_t failed_sheets = 0;
  for (;;) {
    // The sheet comes first, since compose_paper draws the mode label into its title bar.
    draw_answer_sheet();
    compose_paper();
    // compose_paper leaves this flag alone; still set, it would show the new paper's correct
    // answers at once.
    paper.paper_marked = 0;
    current_question = 0;
    for (;;) {
      if (show_question(current_question) != 0) {
        // The bank file cannot be positioned; a new sheet tries again, but not for ever.
        if (++failed_sheets >= kShowAttempts) {
          wait_for_reader();
          return 1;
        }
        break;
      }
      failed_sheets = 0;
      const int16_t next = answer_entry(current_question);
      if (next == kQuit) return 0;
      if (next == kNewPaper) break;
      current_question = next;
    }
  }
}

int drel_main(int argc, char** argv) {
  reset_drill_state();
  framework_start(static_cast<int16_t>(argc), argv);
  release_definitions();
  init_text_files();
  // The defaults must be in place before the options are read, which may replace them.
  set_default_bank_path();
  practice_set = kExaminationMode;
  parse_drill_options(static_cast<int16_t>(argc), argv);
  if (load_question_bank() != 0) {
    wait_for_reader();
    driver_result = 1;
  } else {
    driver_result = run_drill();
  }
  close_all_text_files();
  framework_stop();
  return driver_result;
}
