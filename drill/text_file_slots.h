// Numbered text-file slots: up to four text files open for reading through the C runtime's
// text-mode streams, read line by line and positioned by line number on a fixed line stride.
#pragma once

#include <cstdint>

#include "crt/stdio.h"

inline constexpr int16_t kTextFileSlots = 4;

struct TextFileSlot {
  crt::FILE* stream;  // null when the slot is empty
};

extern TextFileSlot text_file_slots[kTextFileSlots];  // slot n is text_file_slots[n - 1]
// Buffer size handed to fgets by read_line, and the line stride of seek_line.
extern int16_t text_line_length;

void init_text_files();
// 0 opened; 1 no such slot; 2 the slot is in use; 10 the file could not be opened.
int16_t open_text_file(const char* name, int16_t slot);
void close_text_file(int16_t slot);
void close_all_text_files();
// Positions the slot's stream at the start of line n (line 1 at offset 0). 0, or 1 on failure.
int16_t seek_line(int16_t line, int16_t slot);
// Reads the next line into buffer (text_line_length bytes at least), without its newline.
// 0, or 1 at end of file or on a read error, the buffer then holding an empty string.
int16_t read_line(char* buffer, int16_t slot);
