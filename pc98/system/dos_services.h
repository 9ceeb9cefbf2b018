// MS-DOS services: the program's path and environment, the break keys, memory blocks, loading a
// file into a block, flushing the keyboard buffer.
#pragma once

#include <cstddef>
#include <cstdint>

// The break vectors in force before hook_break_keys; all zero while the keys are MS-DOS's. A
// run starts with them reset (= {}): a run that ended without unhook_break_keys hooks afresh.
struct BreakKeyVectors {
  uint16_t int23_seg = 0;
  uint16_t int23_off = 0;
  uint16_t int06_seg = 0;
  uint16_t int06_off = 0;
};
extern BreakKeyVectors saved_break_vectors;

// The sizes of the buffers that program_path and get_env_value hand back, with the zero.
inline constexpr size_t kProgramPathSize = 64;
inline constexpr size_t kEnvValueSize = 260;

char* program_path();                   // kProgramPathSize-byte buffer
char* get_env_value(const char* name);  // kEnvValueSize-byte buffer, or nullptr
void hook_break_keys();
void unhook_break_keys();
uint16_t alloc_block(uint16_t size);  // segment, or 0
// 1 freed, 0 refused: a truth value, unlike its neighbours' 0 for "none" and MS-DOS's carry
// flag (set on failure), as the program's callers test it.
int16_t free_block(uint16_t segment);
uint16_t load_file(const char* path, uint16_t maximum, uint16_t segment);
uint8_t block_byte(uint16_t segment, uint16_t offset);  // one byte of a memory block
void flush_keyboard();
