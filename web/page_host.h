// What the page's JavaScript (js/page_library.js) does for the program.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" {

// Suspends the program until the page has a key for it or `ms` milliseconds have passed.
void drel_page_wait(int ms);
// Copies the next key token the page collected into `buffer` (NUL-terminated, cut to `size`);
// returns its length, or -1 when there is none.
int drel_page_take_key(char* buffer, int size);
// Puts rows top to top + rows - 1 of the width x height RGBA picture on the canvas.
void drel_page_present(const uint8_t* rgba, int width, int height, int top, int rows);
// The text layer changed: `columns` x `rows` cells, row by row, each the character it begins
// (Unicode; 0 for the right half of a two-cell character) and its attribute byte.
void drel_page_text(const uint32_t* chars, const uint8_t* attrs, int columns, int rows);
// The buzzer went on or off at this emulated time (milliseconds since the run began).
void drel_page_buzzer(int on, double emulated_ms);
// The program marked a paper: its record, one line of JSON (UTF-8, without a line end).
void drel_page_record(const char* line);
// The learner's progress as drel --progress --format=json gives it (with the review's picks), at
// the start and after each marked paper.
void drel_page_progress(const char* json);
// The program ended with this status; `console` is its console text (UTF-8) to show, or empty.
void drel_page_ended(int status, const char* console);
}
