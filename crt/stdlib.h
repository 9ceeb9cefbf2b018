// The C runtime's stdlib: atoi, the linear congruential rand, exit.
#pragma once

namespace crt {

inline constexpr int kRandMax = 0x7FFF;  // RAND_MAX

// Leading blanks and tabs skipped, an optional sign, digits up to the first other character;
// the arithmetic is that of a 16-bit int, wrapping.
int atoi(const char* text);

// state = state * 214013 + 2531011 (mod 2^32); result = (state >> 16) & 7FFFh.
void srand(unsigned int seed);
int rand();

// Flushes and closes the streams and ends the program (int 21h 4Ch).
[[noreturn]] void exit(int status);

}  // namespace crt
