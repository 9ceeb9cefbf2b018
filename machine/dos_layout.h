// Where MS-DOS of our own keeps its things in the emulated memory.
#pragma once

#include <cstdint>

namespace machine::dos_layout {

// The MS-DOS work area of the PC-9801 (segment 0060h): the console's own state.
inline constexpr uint16_t kWorkSegment = 0x0060;
inline constexpr uint16_t kCursorRow = 0x0110;        // 0-based
inline constexpr uint16_t kFunctionKeyLine = 0x0111;  // 1 = shown
inline constexpr uint16_t kRowMode = 0x0113;          // non-zero 25 rows, 0 20 rows
inline constexpr uint16_t kCursorColumn = 0x011C;     // 0-based
inline constexpr uint16_t kAttribute = 0x011D;        // current console attribute

inline constexpr uint32_t work_linear(uint16_t off) {
  return (kWorkSegment << 4) + off;
}

// The interrupt routines of MS-DOS: one IRET byte per vector at kCodeSegment:vector, so that
// every vector MS-DOS owns names an address of its own. The machine answers int 21h and the
// others by vector number; the bytes are there for programs that look at or call the vectors.
inline constexpr uint16_t kCodeSegment = 0x0100;

// The memory arena: the chain of memory control blocks starts here and ends at A000h.
inline constexpr uint16_t kArenaStart = 0x0200;
inline constexpr uint16_t kArenaEnd = 0xA000;

// Text VRAM.
inline constexpr uint16_t kTextCodeSegment = 0xA000;
inline constexpr uint16_t kTextAttrSegment = 0xA200;

}  // namespace machine::dos_layout
