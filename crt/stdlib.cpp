#include "crt/stdlib.h"

#include <cstdint>
#include <cstdlib>

#include "crt/rand_state.h"
#include "crt/streams.h"
#include "machine/cpu.h"

namespace crt {

namespace {

// The generator's state; 1 until srand is called, as C has it.
uint32_t g_rand_state = 1;

}  // namespace

void reset_rand() {
  g_rand_state = 1;
}

int atoi(const char* text) {
  if (text == nullptr) return 0;
  const char* p = text;
  while (*p == ' ' || *p == '\t') ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  // The real machine's int has 16 bits: the value wraps modulo 65536, so "40000" reads as
  // -25536, and a minus sign negates what the digits gave, wrapped the same way.
  uint16_t value = 0;
  while (*p >= '0' && *p <= '9') {
    value = static_cast<uint16_t>(value * 10u + static_cast<unsigned>(*p - '0'));
    ++p;
  }
  if (negative) value = static_cast<uint16_t>(0u - value);
  return static_cast<int16_t>(value);
}

void srand(unsigned int seed) {
  g_rand_state = seed;
}

int rand() {
  g_rand_state = g_rand_state * 214013u + 2531011u;
  return static_cast<int>((g_rand_state >> 16) & 0x7FFFu);
}

void exit(int status) {
  streams::close_all();
  machine::Regs r;
  r.ax = static_cast<uint16_t>(0x4C00 | (static_cast<unsigned>(status) & 0xFFu));
  machine::int86(0x21, r);
  // Only outside a run of the machine does int 21h 4Ch come back.
  std::_Exit(status);
}

}  // namespace crt
