/*
 * Wraps int 21h file calls for the stream layer: each function loads the registers and goes
 * through one helper that turns the carry flag into a bool and keeps the error code. Paths and
 * data share the one transfer buffer, so its contents last only until the next call that uses it.
 * Without a buffer, calls that need one fail before reaching MS-DOS.
 */
#include "crt/dos_calls.h"

#include <cstring>

#include "crt/startup.h"
#include "machine/cpu.h"

namespace crt::dos {

namespace {

machine::DosError g_last_error = machine::kNoError;

bool call(machine::Regs& r) {
  r.cf = false;
  machine::int86(0x21, r);
  // A success leaves the old code in place, so it is meaningful only right after a failure.
  if (r.cf) g_last_error = static_cast<machine::DosError>(r.ax);
  return !r.cf;
}

// Puts a zero-terminated path at the start of the transfer buffer; false when it does not fit.
bool put_path(const char* path, machine::Regs& r) {
  FarBuffer tb = transfer_buffer();
  size_t n = std::strlen(path);
  // The terminating zero needs a byte too: a buffer of 8192 takes at most 8191 characters.
  if (tb.size == 0 || n >= tb.size) {
    g_last_error = machine::kPathNotFound;
    return false;
  }
  machine::far_write(tb.seg, tb.off, path, n + 1);
  r.ds = tb.seg;
  r.dx = tb.off;
  return true;
}

}  // namespace

machine::DosError last_error() {
  return g_last_error;
}

bool create(const char* path, uint16_t& handle) {
  machine::Regs r;
  if (!put_path(path, r)) return false;
  r.ax = 0x3C00;
  r.cx = 0;
  if (!call(r)) return false;
  handle = r.ax;
  return true;
}

bool open(const char* path, uint8_t access, uint16_t& handle) {
  machine::Regs r;
  if (!put_path(path, r)) return false;
  r.ax = static_cast<uint16_t>(0x3D00 | access);
  if (!call(r)) return false;
  handle = r.ax;
  return true;
}

bool close(uint16_t handle) {
  machine::Regs r;
  r.ax = 0x3E00;
  r.bx = handle;
  return call(r);
}

long read(uint16_t handle, void* dst, size_t n) {
  FarBuffer tb = transfer_buffer();
  if (tb.size == 0) return -1;
  auto* out = static_cast<uint8_t*>(dst);
  size_t done = 0;
  while (done < n) {
    // With an 8192-byte buffer, n = 10000 goes as 8192, then 1808. The buffer's 16-bit size also
    // keeps each piece within CX.
    size_t piece = n - done < tb.size ? n - done : tb.size;
    machine::Regs r;
    r.ax = 0x3F00;
    r.bx = handle;
    r.cx = static_cast<uint16_t>(piece);
    r.ds = tb.seg;
    r.dx = tb.off;
    // Bytes already delivered outrank the error; -1 means that nothing was read.
    if (!call(r)) return done > 0 ? static_cast<long>(done) : -1;
    size_t got = r.ax < piece ? r.ax : piece;
    machine::far_read(tb.seg, tb.off, out + done, got);
    done += got;
    // A short piece ends the loop, since at a console another call would wait for a further line.
    if (got < piece) break;
  }
  return static_cast<long>(done);
}

long write(uint16_t handle, const void* src, size_t n) {
  FarBuffer tb = transfer_buffer();
  if (tb.size == 0) return -1;
  const auto* in = static_cast<const uint8_t*>(src);
  size_t done = 0;
  while (done < n) {
    size_t piece = n - done < tb.size ? n - done : tb.size;
    machine::far_write(tb.seg, tb.off, in + done, piece);
    machine::Regs r;
    r.ax = 0x4000;
    r.bx = handle;
    r.cx = static_cast<uint16_t>(piece);
    r.ds = tb.seg;
    r.dx = tb.off;
    if (!call(r)) return done > 0 ? static_cast<long>(done) : -1;
    size_t put = r.ax < piece ? r.ax : piece;
    done += put;
    if (put < piece) break;
  }
  return static_cast<long>(done);
}

long seek(uint16_t handle, uint8_t whence, int32_t offset) {
  machine::Regs r;
  r.ax = static_cast<uint16_t>(0x4200 | whence);
  r.bx = handle;
  // Unsigned, so the split keeps the bit pattern: -2 gives CX = FFFFh, DX = FFFEh.
  auto u = static_cast<uint32_t>(offset);
  r.cx = static_cast<uint16_t>(u >> 16);
  r.dx = static_cast<uint16_t>(u);
  if (!call(r)) return -1;
  return static_cast<long>((static_cast<uint32_t>(r.dx) << 16) | r.ax);
}

}  // namespace crt::dos
