#include "pc98/system/dos_services.h"

#include <cstring>
#include <initializer_list>

#include "crt/startup.h"
#include "machine/cpu.h"

BreakKeyVectors saved_break_vectors;

namespace {

char path_buffer[kProgramPathSize];
char value_buffer[kEnvValueSize];

// MS-DOS keeps an environment block within 32 KiB; no search goes further.
constexpr uint16_t kEnvironmentLimit = 0x8000;
constexpr uint16_t kPspEnvironment = 0x2C;

uint16_t environment_segment() {
  machine::Regs r;
  r.ax = 0x5100;
  machine::int86(0x21, r);
  return machine::peekw(r.bx, kPspEnvironment);
}

// Copies the zero-terminated text at seg:off into a host buffer, cut to fit with its zero.
void copy_text(uint16_t seg, uint16_t off, char* out, size_t size) {
  size_t i = 0;
  for (; i + 1 < size; ++i) {
    uint8_t b = machine::peekb(seg, static_cast<uint16_t>(off + i));
    if (b == 0) break;
    out[i] = static_cast<char>(b);
  }
  out[i] = '\0';
}

bool is_blank(uint8_t b) {
  return b == ' ' || b == '\t';
}

// The string at `off` names the variable `name` (n bytes): the name, optional blanks and
// TABs, then "=". A longer name that merely begins with `name` is another variable.
bool names_variable(uint16_t env, uint16_t off, const char* name, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    if (machine::peekb(env, static_cast<uint16_t>(off + i)) != static_cast<uint8_t>(name[i])) {
      return false;
    }
  }
  uint16_t p = static_cast<uint16_t>(off + n);
  while (p < kEnvironmentLimit && is_blank(machine::peekb(env, p))) ++p;
  return machine::peekb(env, p) == '=';
}

void dos(machine::Regs& r) {
  machine::int86(0x21, r);
}

}  // namespace

char* program_path() {
  uint16_t env = environment_segment();
  path_buffer[0] = '\0';
  uint16_t start = 0;
  if (machine::peekb(env, 0) == 0 && machine::peekb(env, 1) != 0) {
    // No string at all: the very first byte ends the strings and the count follows it.
    start = 3;
  } else {
    uint16_t p = 0;
    while (p + 1 < kEnvironmentLimit && !(machine::peekb(env, p) == 0 &&
                                          machine::peekb(env, static_cast<uint16_t>(p + 1)) == 0)) {
      ++p;
    }
    if (p + 1 >= kEnvironmentLimit) return path_buffer;  // no end found: an empty path
    start = static_cast<uint16_t>(p + 4);                // behind both zeros and the 16-bit count
  }
  copy_text(env, start, path_buffer, sizeof path_buffer);
  return path_buffer;
}

char* get_env_value(const char* name) {
  size_t n = std::strlen(name);
  uint16_t env = environment_segment();
  uint16_t off = 0;
  while (off < kEnvironmentLimit && machine::peekb(env, off) != 0) {
    if (names_variable(env, off, name, n)) {
      uint16_t p = static_cast<uint16_t>(off + n);
      while (p < kEnvironmentLimit) {
        uint8_t b = machine::peekb(env, p);
        if (b != '=' && !is_blank(b)) break;
        ++p;
      }
      copy_text(env, p, value_buffer, sizeof value_buffer);
      return value_buffer;
    }
    while (off < kEnvironmentLimit && machine::peekb(env, off) != 0) ++off;
    ++off;  // behind the string's zero
  }
  return nullptr;
}

void hook_break_keys() {
  if (saved_break_vectors.int23_seg != 0 || saved_break_vectors.int23_off != 0) return;
  machine::Regs r;
  r.ax = 0x3301;
  r.set_dl(0x00);  // break check off; the former setting is not kept
  dos(r);
  r = {};
  r.ax = 0x3523;
  dos(r);
  saved_break_vectors.int23_seg = r.es;
  saved_break_vectors.int23_off = r.bx;
  r = {};
  r.ax = 0x3506;
  dos(r);
  saved_break_vectors.int06_seg = r.es;
  saved_break_vectors.int06_off = r.bx;
  crt::FarBuffer handler = crt::iret_routine();
  for (uint16_t ax : {uint16_t{0x2523}, uint16_t{0x2506}}) {
    r = {};
    r.ax = ax;
    r.ds = handler.seg;
    r.dx = handler.off;
    dos(r);
  }
}

void unhook_break_keys() {
  if (saved_break_vectors.int23_seg == 0 && saved_break_vectors.int23_off == 0) return;
  machine::Regs r;
  r.ax = 0x2523;
  r.ds = saved_break_vectors.int23_seg;
  r.dx = saved_break_vectors.int23_off;
  dos(r);
  r = {};
  r.ax = 0x2506;
  r.ds = saved_break_vectors.int06_seg;
  r.dx = saved_break_vectors.int06_off;
  dos(r);
  saved_break_vectors = {};
}

uint16_t alloc_block(uint16_t size) {
  machine::Regs r;
  r.ax = 0x4800;
  r.bx = static_cast<uint16_t>((size >> 4) + 1);  // one paragraph more, also for whole ones
  dos(r);
  return r.cf ? 0 : r.ax;
}

int16_t free_block(uint16_t segment) {
  machine::Regs r;
  r.ax = 0x4900;
  r.es = segment;
  dos(r);
  return r.cf ? 0 : 1;
}

uint16_t load_file(const char* path, uint16_t maximum, uint16_t segment) {
  crt::FarBuffer buffer = crt::transfer_buffer();
  size_t length = std::strlen(path) + 1;
  if (length > buffer.size) return 0;  // a path that cannot be handed over is not opened
  machine::far_write(buffer.seg, buffer.off, path, length);
  machine::Regs r;
  r.ax = 0x3D00;
  r.ds = buffer.seg;
  r.dx = buffer.off;
  dos(r);
  if (r.cf) return 0;
  uint16_t handle = r.ax;

  r = {};
  r.ax = 0x3F00;
  r.bx = handle;
  r.cx = maximum;
  r.ds = segment;
  r.dx = 0;
  dos(r);
  uint16_t result = 0;
  if (!r.cf) {
    result = r.ax;
    machine::pokeb(segment, result, 0);
  }

  r = {};
  r.ax = 0x3E00;
  r.bx = handle;
  dos(r);
  return result;
}

uint8_t block_byte(uint16_t segment, uint16_t offset) {
  return machine::peekb(segment, offset);
}

void flush_keyboard() {
  machine::Regs r;
  do {
    r = {};
    r.ax = 0x0C06;
    r.dx = 0x00FF;
    dos(r);
  } while (!r.zf && !r.cf);  // a failed request would never report an empty buffer
}
