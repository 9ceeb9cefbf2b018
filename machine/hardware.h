// The PC-9801's hardware and BIOS: keyboard buffer, CRT (text display, cursor, row mode),
// graphics planes with GRCG and palettes, kanji character generator, buzzer, and int 18h.
#pragma once

#include <cstdint>

#include "machine/display_state.h"
#include "machine/regs.h"

namespace machine {

class Machine;

class Hardware {
 public:
  explicit Hardware(Machine& machine);
  ~Hardware();

  // Power-on state: work areas 0000:0400h-05FFh, palettes, CRT mode, KCG.
  void power_on();

  // I/O ports. Unmapped ports read FFh.
  void out(uint16_t port, uint8_t value);
  uint8_t in(uint16_t port);

  // Memory-mapped devices: the KCG window A4000h-A4FFFh, the graphics planes A8000h-BFFFFh and
  // E0000h-E7FFFh (through the GRCG when it is on). Called by the machine's memory map.
  static bool maps(uint32_t linear);
  uint8_t mem_read(uint32_t linear);
  void mem_write(uint32_t linear, uint8_t value);

  // int 18h, the BIOS. Also called by MS-DOS itself (not traced then).
  void int18(Regs& regs);

  // The keyboard BIOS buffer (16 keys).
  bool push_key(uint16_t key_code);
  bool pop_key(uint16_t& key_code);
  bool peek_key(uint16_t& key_code) const;
  int keys_waiting() const;
  void clear_keys();

  // The MS-DOS console keeps these in step with its own state.
  void set_cursor_offset(uint16_t offset);
  void set_function_key_line(bool shown);
  void set_rows(int rows);  // 25 or 20
  int rows() const;

  void snapshot(DisplaySnapshot& out) const;

 private:
  struct State;
  Machine& machine_;
  State* state_;
};

}  // namespace machine
