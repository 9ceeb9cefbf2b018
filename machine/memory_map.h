// The memory map as the CPU sees it, in areas whose bytes behave alike:
//   00000h-9FFFFh  conventional memory
//   A0000h-A1FFFh  text VRAM, character codes (both bytes of each word)
//   A2000h-A3FFFh  text VRAM, attributes: only the even byte of each word exists (an odd byte
//                  reads FFh and takes no write)
//   A4000h-A4FFFh  the KCG window (a device: glyph rows read out)
//   A5000h-A7FFFh  plain memory
//   A8000h-BFFFFh  the windows of graphics planes B, R, G, 32 KiB each (a device: the GRCG
//                  may stand between)
//   C0000h-DFFFFh  plain memory
//   E0000h-E7FFFh  graphics plane I (a device)
//   E8000h-FFFFFh  the BIOS ROM and what lies above the planes: read, never written
#pragma once

#include <cstdint>

namespace machine {

enum class MemoryArea : uint8_t { ram, text_codes, text_attributes, kcg_window, plane, rom };

struct MemorySpan {
  MemoryArea area;
  uint32_t end;  // the first linear address past the area (one plane window per span)
};

// The area of a linear address (below 100000h).
constexpr MemorySpan memory_span(uint32_t linear) {
  if (linear < 0xA0000) return {MemoryArea::ram, 0xA0000};
  if (linear < 0xA2000) return {MemoryArea::text_codes, 0xA2000};
  if (linear < 0xA4000) return {MemoryArea::text_attributes, 0xA4000};
  if (linear < 0xA5000) return {MemoryArea::kcg_window, 0xA5000};
  if (linear < 0xA8000) return {MemoryArea::ram, 0xA8000};
  if (linear < 0xC0000) return {MemoryArea::plane, (linear & ~0x7FFFu) + 0x8000};
  if (linear < 0xE0000) return {MemoryArea::ram, 0xE0000};
  if (linear < 0xE8000) return {MemoryArea::plane, 0xE8000};
  return {MemoryArea::rom, 0x100000};
}

// The devices' areas: the hardware answers for every byte there.
constexpr bool is_device(MemoryArea area) {
  return area == MemoryArea::kcg_window || area == MemoryArea::plane;
}

}  // namespace machine
