// Small helpers for tests that talk to MS-DOS of the machine directly, as a program without the
// C runtime would: register sets, strings in emulated memory, text VRAM read back.
#pragma once

#include <cstdint>
#include <string>

#include "machine/cpu.h"
#include "machine/regs.h"

namespace dos_test {

// A scratch area inside the program's memory block.
inline constexpr uint16_t kScratch = 0x6000;

inline machine::Regs call(uint8_t vector, machine::Regs r) {
  machine::int86(vector, r);
  return r;
}

inline machine::Regs int21(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0,
                           uint16_t ds = kScratch, uint16_t es = 0) {
  machine::Regs r;
  r.ax = ax;
  r.bx = bx;
  r.cx = cx;
  r.dx = dx;
  r.ds = ds;
  r.es = es;
  return call(0x21, r);
}

// Puts bytes (and a zero byte behind them) at seg:off.
inline void put_bytes(const std::string& bytes, uint16_t seg = kScratch, uint16_t off = 0) {
  machine::far_write(seg, off, bytes.data(), bytes.size());
  machine::pokeb(seg, static_cast<uint16_t>(off + bytes.size()), 0);
}

inline std::string get_bytes(uint16_t seg, uint16_t off, size_t n) {
  std::string out(n, '\0');
  machine::far_read(seg, off, out.data(), n);
  return out;
}

// int 21h 3Dh of a path put into the scratch area.
inline machine::Regs open_path(const std::string& path, uint8_t access = 0) {
  put_bytes(path, kScratch, 0);
  return int21(static_cast<uint16_t>(0x3D00 | access), 0, 0, 0);
}

// Writes text to the console through int 21h 40h, handle 1.
inline machine::Regs write_console(const std::string& text) {
  put_bytes(text, kScratch, 0x8000);
  return int21(0x4000, 1, static_cast<uint16_t>(text.size()), 0x8000);
}

}  // namespace dos_test
