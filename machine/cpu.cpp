#include "machine/cpu.h"

#include "machine/machine.h"

namespace machine {

void outp(uint16_t port, uint8_t value) {
  if (Machine* m = current_machine()) m->out(port, value);
}

uint8_t inp(uint16_t port) {
  Machine* m = current_machine();
  return m ? m->in(port) : 0xFF;
}

uint8_t peekb(uint16_t seg, uint16_t off) {
  Machine* m = current_machine();
  return m ? m->read8(Machine::linear(seg, off)) : 0xFF;
}

uint16_t peekw(uint16_t seg, uint16_t off) {
  Machine* m = current_machine();
  return m ? m->read16(seg, off) : 0xFFFF;
}

void pokeb(uint16_t seg, uint16_t off, uint8_t value) {
  if (Machine* m = current_machine()) m->write8(Machine::linear(seg, off), value);
}

void pokew(uint16_t seg, uint16_t off, uint16_t value) {
  if (Machine* m = current_machine()) m->write16(seg, off, value);
}

void far_read(uint16_t seg, uint16_t off, void* dst, size_t n) {
  auto* out = static_cast<uint8_t*>(dst);
  Machine* m = current_machine();
  for (size_t i = 0; i < n; ++i) {
    out[i] = m ? m->read8(Machine::linear(seg, static_cast<uint16_t>(off + i))) : 0xFF;
  }
}

void far_write(uint16_t seg, uint16_t off, const void* src, size_t n) {
  Machine* m = current_machine();
  if (!m) return;
  const auto* in = static_cast<const uint8_t*>(src);
  for (size_t i = 0; i < n; ++i) {
    m->write8(Machine::linear(seg, static_cast<uint16_t>(off + i)), in[i]);
  }
}

void far_fill_words(uint16_t seg, uint16_t off, uint16_t value, size_t n) {
  Machine* m = current_machine();
  if (!m) return;
  for (size_t i = 0; i < n; ++i) m->write16(seg, static_cast<uint16_t>(off + 2 * i), value);
}

void int86(uint8_t vector, Regs& regs) {
  if (Machine* m = current_machine()) m->interrupt(vector, regs);
}

void cli() {
  if (Machine* m = current_machine()) m->interrupt_flag = false;
}

void sti() {
  if (Machine* m = current_machine()) m->interrupt_flag = true;
}

bool interrupts_enabled() {
  Machine* m = current_machine();
  return m ? m->interrupt_flag : true;
}

void delay_loop(uint16_t iterations) {
  if (Machine* m = current_machine()) m->delay(iterations == 0 ? 65536u : iterations);
}

}  // namespace machine
