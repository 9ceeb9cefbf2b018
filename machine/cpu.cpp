/*
 * Gives program code free functions for ports, memory, interrupts and delays, and forwards each to
 * the Core that current_core() returns. With no program running that pointer is null: writes and
 * interrupts are dropped, and reads yield all bits set, like an unmapped port.
 */
#include "machine/cpu.h"

#include <algorithm>

#include "machine/core.h"

namespace machine {

void outp(uint16_t port, uint8_t value) {
  if (Core* m = current_core()) m->out(port, value);
}

uint8_t inp(uint16_t port) {
  Core* m = current_core();
  return m ? m->in(port) : 0xFF;
}

uint8_t peekb(uint16_t seg, uint16_t off) {
  Core* m = current_core();
  return m ? m->read8(Core::linear(seg, off)) : 0xFF;
}

uint16_t peekw(uint16_t seg, uint16_t off) {
  Core* m = current_core();
  return m ? m->read16(seg, off) : 0xFFFF;
}

void pokeb(uint16_t seg, uint16_t off, uint8_t value) {
  if (Core* m = current_core()) m->write8(Core::linear(seg, off), value);
}

void pokew(uint16_t seg, uint16_t off, uint16_t value) {
  if (Core* m = current_core()) m->write16(seg, off, value);
}

void far_read(uint16_t seg, uint16_t off, void* dst, size_t n) {
  auto* out = static_cast<uint8_t*>(dst);
  if (Core* m = current_core()) {
    m->read_block(seg, off, out, n);
  } else {
    // The caller's buffer is filled even without a machine, so it never keeps uninitialised bytes.
    std::fill_n(out, n, uint8_t{0xFF});
  }
}

void far_write(uint16_t seg, uint16_t off, const void* src, size_t n) {
  if (Core* m = current_core()) m->write_block(seg, off, static_cast<const uint8_t*>(src), n);
}

void far_fill_words(uint16_t seg, uint16_t off, uint16_t value, size_t n) {
  if (Core* m = current_core()) m->fill_words(seg, off, value, n);
}

void int86(uint8_t vector, Regs& regs) {
  if (Core* m = current_core()) m->interrupt(vector, regs);
}

void cli() {
  if (Core* m = current_core()) m->interrupt_flag = false;
}

void sti() {
  if (Core* m = current_core()) m->interrupt_flag = true;
}

bool interrupts_enabled() {
  Core* m = current_core();
  // Interrupts count as enabled outside a run, matching the initial value of Core::interrupt_flag.
  return m ? m->interrupt_flag : true;
}

void delay_loop(uint16_t iterations) {
  // LOOP decrements CX before testing it, so a count of 0 runs 65536 times.
  if (Core* m = current_core()) m->delay(iterations == 0 ? 65536u : iterations);
}

}  // namespace machine
