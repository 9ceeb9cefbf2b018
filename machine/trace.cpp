/*
 * Turns port accesses and interrupt requests into text on the stream the caller passes, keeping
 * nothing between calls. For an interrupt, trace_argument first reads the request's text out of
 * emulated memory. That text then goes to trace_interrupt with the registers before and after, or
 * to trace_interrupt_ended when there are none after.
 */
#include "machine/trace.h"

#include <cstdio>
#include <ostream>

#include "machine/core.h"

namespace machine {

namespace {

// Counts bytes read, not characters written: 160 control bytes become 640 characters, four for
// each.
constexpr size_t kMaxTraceText = 160;

void append_byte(std::string& text, uint8_t b) {
  // Bytes from 80h up pass unchanged, but a Shift-JIS second byte of 5Ch is still escaped, so 83h
  // 5Ch gives the raw byte 83h and then \x5C.
  if (b < 0x20 || b == 0x7F || b == '"' || b == '\\') {
    char buf[8];
    std::snprintf(buf, sizeof buf, "\\x%02X", b);
    text += buf;
  } else {
    text += static_cast<char>(b);
  }
}

std::string read_until(Core& m, uint16_t seg, uint16_t off, uint8_t end) {
  std::string text;
  for (size_t i = 0; i < kMaxTraceText; ++i) {
    // The cast wraps the offset within the segment: after FFFFh comes 0000h of the same segment.
    uint8_t b = m.read8(Core::linear(seg, static_cast<uint16_t>(off + i)));
    if (b == end) return text;
    append_byte(text, b);
  }
  return text + "...";
}

}  // namespace

void trace_port_out(std::ostream& out, uint16_t port, uint8_t value) {
  char line[32];
  std::snprintf(line, sizeof line, "out %02X %02X\n", port, value);
  out << line;
}

void trace_port_in(std::ostream& out, uint16_t port, uint8_t value) {
  char line[32];
  std::snprintf(line, sizeof line, "in %02X -> %02X\n", port, value);
  out << line;
}

void trace_interrupt(std::ostream& out, uint8_t vector, const Regs& b, const Regs& a,
                     const std::string& text) {
  // Holds the registers only. The text goes straight to the stream, as its escaped form can be
  // longer than this buffer.
  char line[200];
  std::snprintf(line, sizeof line,
                "int %02X AX=%04X BX=%04X CX=%04X DX=%04X DS=%04X ES=%04X -> AX=%04X BX=%04X "
                "CX=%04X DX=%04X ES=%04X CF=%d ZF=%d",
                vector, b.ax, b.bx, b.cx, b.dx, b.ds, b.es, a.ax, a.bx, a.cx, a.dx, a.es,
                a.cf ? 1 : 0, a.zf ? 1 : 0);
  out << line;
  if (!text.empty()) out << " \"" << text << '"';
  out << '\n';
}

void trace_interrupt_ended(std::ostream& out, uint8_t vector, const Regs& b,
                           const std::string& text) {
  char line[120];
  std::snprintf(line, sizeof line,
                "int %02X AX=%04X BX=%04X CX=%04X DX=%04X DS=%04X ES=%04X -> program ended", vector,
                b.ax, b.bx, b.cx, b.dx, b.ds, b.es);
  out << line;
  if (!text.empty()) out << " \"" << text << '"';
  out << '\n';
}

std::string trace_argument(Core& m, uint8_t vector, const Regs& r) {
  if (vector != 0x21) return {};
  switch (r.ah()) {
    case 0x09:  // string ended by "$"
      return read_until(m, r.ds, r.dx, '$');
    case 0x39:
    case 0x3A:
    case 0x3B:
    case 0x3C:
    case 0x3D:
    case 0x41:
    case 0x43:
    case 0x4E:
    case 0x56:
    case 0x5B:  // ASCIIZ path
      return read_until(m, r.ds, r.dx, 0);
    case 0x40: {  // write: CX bytes
      std::string text;
      // A write has no end mark, so CX sets the length: 200 gives 160 bytes and "...", 0 gives an
      // empty text, which is left out of the line.
      size_t n = r.cx < kMaxTraceText ? r.cx : kMaxTraceText;
      for (size_t i = 0; i < n; ++i) {
        append_byte(text, m.read8(Core::linear(r.ds, static_cast<uint16_t>(r.dx + i))));
      }
      if (r.cx > n) text += "...";
      return text;
    }
    default:
      return {};
  }
}

}  // namespace machine
