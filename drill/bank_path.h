// The path of the question bank file, as handed to fopen, shown on the answer sheet and in the
// bank's messages.
#pragma once

#include <cstdint>

inline constexpr int16_t kBankPathSize = 82;  // 81 characters and the NUL

extern char bank_path[kBankPathSize];
// Set when the path given did not fit: bank_path then holds its first 81 characters, and the
// bank is not opened, since the cut path may name another file.
extern int16_t bank_path_too_long;

// bank_path = path, bounded to 81 characters.
void set_bank_path(const char* path);
// bank_path = the program's directory followed by "Drel.txt".
void set_default_bank_path();
