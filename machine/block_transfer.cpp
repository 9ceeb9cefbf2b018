// Block moves and fills between the host and emulated memory, one area of the memory map at a
// time (memory_map.h). A run never crosses an area's end, the end of the address space or an
// offset wrap, and runs go in ascending order, so the result is that of single accesses.
#include <algorithm>
#include <cstring>

#include "machine/core.h"
#include "machine/hardware.h"
#include "machine/memory_map.h"

namespace machine {

namespace {

// Calls step(k, linear, area, length) for each run of a transfer of n bytes at seg:off: bytes k
// to k + length - 1 of the transfer, at linear addresses from `linear` on, all in `area`.
template <typename Step>
void for_each_run(uint16_t seg, uint16_t off, size_t n, Step step) {
  size_t k = 0;
  while (k < n) {
    const auto offset = static_cast<uint16_t>(off + k);
    const uint32_t at = Core::linear(seg, offset);
    const MemorySpan span = memory_span(at);
    const size_t run = std::min({n - k, size_t{0x10000} - offset, size_t{span.end - at}});
    step(k, at, span.area, run);
    k += run;
  }
}

}  // namespace

void Core::read_block(uint16_t seg, uint16_t off, uint8_t* dst, size_t n) {
  const uint8_t* ram = ram_.data();
  for_each_run(seg, off, n, [&](size_t k, uint32_t at, MemoryArea area, size_t run) {
    switch (area) {
      case MemoryArea::ram:
      case MemoryArea::text_codes:
      case MemoryArea::rom:
        std::memcpy(dst + k, ram + at, run);
        return;
      case MemoryArea::text_attributes:
        for (size_t i = 0; i < run; ++i) dst[k + i] = ((at + i) & 1) ? 0xFF : ram[at + i];
        return;
      case MemoryArea::kcg_window:
      case MemoryArea::plane:
        hardware_->mem_read_run(at, dst + k, run);
        return;
    }
  });
}

void Core::write_block(uint16_t seg, uint16_t off, const uint8_t* src, size_t n) {
  uint8_t* ram = ram_.data();
  for_each_run(seg, off, n, [&](size_t k, uint32_t at, MemoryArea area, size_t run) {
    switch (area) {
      case MemoryArea::ram:
        std::memcpy(ram + at, src + k, run);
        return;
      case MemoryArea::text_codes:
        if (std::memcmp(ram + at, src + k, run) != 0) {
          std::memcpy(ram + at, src + k, run);
          mark_display_changed();
        }
        return;
      case MemoryArea::text_attributes: {
        bool changed = false;
        for (size_t i = (at & 1); i < run; i += 2) {
          changed |= ram[at + i] != src[k + i];
          ram[at + i] = src[k + i];
        }
        if (changed) mark_display_changed();
        return;
      }
      case MemoryArea::kcg_window:
      case MemoryArea::plane:
        hardware_->mem_write_run(at, src + k, run);
        return;
      case MemoryArea::rom:
        return;
    }
  });
}

void Core::fill_words(uint16_t seg, uint16_t off, uint16_t value, size_t n) {
  // Byte k of the fill is the low byte of the value when k is even, the high byte when odd.
  const uint8_t bytes[2] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
  uint8_t* ram = ram_.data();
  for_each_run(seg, off, 2 * n, [&](size_t k, uint32_t at, MemoryArea area, size_t run) {
    switch (area) {
      case MemoryArea::ram:
        if (bytes[0] == bytes[1]) {
          std::memset(ram + at, bytes[0], run);
        } else {
          for (size_t i = 0; i < run; ++i) ram[at + i] = bytes[(k + i) & 1];
        }
        return;
      case MemoryArea::text_codes:
      case MemoryArea::text_attributes: {
        // In the attribute plane only the bytes at even addresses exist.
        const bool attributes = area == MemoryArea::text_attributes;
        const size_t step = attributes ? 2 : 1;
        bool changed = false;
        for (size_t i = attributes ? (at & 1) : 0; i < run; i += step) {
          const uint8_t b = bytes[(k + i) & 1];
          changed |= ram[at + i] != b;
          ram[at + i] = b;
        }
        if (changed) mark_display_changed();
        return;
      }
      case MemoryArea::kcg_window:
      case MemoryArea::plane:
        hardware_->mem_fill_run(at, bytes, k & 1, run);
        return;
      case MemoryArea::rom:
        return;
    }
  });
}

}  // namespace machine
