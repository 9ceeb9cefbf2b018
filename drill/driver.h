// The program's entry: framework start-up, the drill's options, the question bank, the drill
// loop of sheet, question and key, and the ending with the exit status.
#pragma once

#include <cstdint>

// 1 when the bank failed to load or could not be shown, 0 after quitting.
extern int16_t driver_result;
extern int16_t current_question;  // 0 to 23

// How many times in a row a new sheet may fail to show its question before the run ends.
inline constexpr int16_t kShowAttempts = 3;

// /F<path> and /Q<number> (or -F, -Q; either case), the leftmost occurrence winning.
void parse_drill_options(int16_t argc, char** argv);
// New sheet, show, entry, until the user quits (0) or no question can be shown (1).
int16_t run_drill();
int drel_main(int argc, char** argv);
