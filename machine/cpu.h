// The CPU-facing side of the emulated PC-9801: what a real-mode DOS program does with outp(),
// MK_FP() and int86x(). Only pc98/ and crt/ use it. Every call reaches the machine that is
// running the current program (Machine::run); outside a run they do nothing and read FFh.
#pragma once

#include <cstddef>
#include <cstdint>

#include "machine/regs.h"

namespace machine {

// I/O ports. An unmapped port reads FFh; writes to it are ignored (and traced).
void outp(uint16_t port, uint8_t value);
uint8_t inp(uint16_t port);

// Memory at segment:offset. The linear address (seg * 16 + off) wraps at 20 bits, so every
// address is safe. A word is stored low byte first; its high byte is at offset + 1 in the same
// segment (the offset wraps at 16 bits).
uint8_t peekb(uint16_t seg, uint16_t off);
uint16_t peekw(uint16_t seg, uint16_t off);
void pokeb(uint16_t seg, uint16_t off, uint8_t value);
void pokew(uint16_t seg, uint16_t off, uint16_t value);

// Block moves between host memory and emulated memory (movedata/dosmemget), with the effect of
// single stores in ascending order: VRAM and the GRCG behave as for single stores.
void far_read(uint16_t seg, uint16_t off, void* dst, size_t n);
void far_write(uint16_t seg, uint16_t off, const void* src, size_t n);
// REP STOSW: n words of value from seg:off on.
void far_fill_words(uint16_t seg, uint16_t off, uint16_t value, size_t n);

// A software interrupt: int 18h (BIOS), int 21h (MS-DOS), int DCh (extended MS-DOS) and the
// rest of the vectors. A vector or function the machine does not know is answered as the BIOS
// or MS-DOS answers it (for int 21h: carry set, AX = 1, invalid function).
void int86(uint8_t vector, Regs& regs);

// The interrupt flag (CLI / STI / PUSHF).
void cli();
void sti();
bool interrupts_enabled();

// The LOOP busy-wait: `iterations` runs of LOOP $ (0 means 65536, as CX = 0 does). Advances the
// emulated clock by 17 cycles of an 8 MHz CPU per iteration; the host does not sleep.
void delay_loop(uint16_t iterations);

}  // namespace machine
