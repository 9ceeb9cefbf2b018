// Graphics planes and the GRCG.
//   plane windows: A8000h B, B0000h R, B8000h G, E0000h I; 32 KiB each, 32000 bytes shown
//   GRCG off: a byte goes to the addressed plane of the drawing page
//   GRCG on:  a write through any plane window reaches the same offset of every enabled plane;
//             TDW stores the tile byte, RMW stores (vram AND NOT data) OR (tile AND data);
//             a read in TDW mode is the tile compare, in RMW mode an ordinary read
// Not emulated: the GDC's drawing commands, 200-line modes and scrolling.
#include "machine/graphics.h"

#include <cstring>

namespace machine {

void Graphics::reset() {
  for (auto& page : planes_) {
    for (auto& plane : page) plane.fill(0);
  }
  display_page_ = 0;
  draw_page_ = 0;
  grcg_mode_ = 0;
  tile_.fill(0);
  tile_counter_ = 0;
}

int Graphics::plane_of(uint32_t linear) {
  if (linear >= 0xA8000 && linear < 0xB0000) return 0;
  if (linear >= 0xB0000 && linear < 0xB8000) return 1;
  if (linear >= 0xB8000 && linear < 0xC0000) return 2;
  if (linear >= 0xE0000 && linear < 0xE8000) return 3;
  return -1;
}

uint8_t Graphics::read(uint32_t linear) const {
  int n = plane_of(linear);
  if (n < 0) return 0xFF;
  uint16_t offset = linear & 0x7FFF;
  const auto& page = planes_[draw_page_];
  if ((grcg_mode_ & grcg_mode::kOn) && !(grcg_mode_ & grcg_mode::kReadModifyWrite)) {
    // Tile compare: a bit is 1 where every enabled plane equals its tile bit.
    uint8_t differ = 0;
    for (int p = 0; p < kPlanes; ++p) {
      if (plane_enabled(p)) differ |= page[p][offset] ^ tile_[p];
    }
    return static_cast<uint8_t>(~differ);
  }
  return page[n][offset];
}

bool Graphics::write(uint32_t linear, uint8_t value) {
  int n = plane_of(linear);
  if (n < 0) return false;
  uint16_t offset = linear & 0x7FFF;
  if (!(grcg_mode_ & grcg_mode::kOn)) return store(n, offset, value);
  bool changed = false;
  const bool rmw = grcg_mode_ & grcg_mode::kReadModifyWrite;
  for (int p = 0; p < kPlanes; ++p) {
    if (!plane_enabled(p)) continue;
    uint8_t old = planes_[draw_page_][p][offset];
    uint8_t next = rmw ? static_cast<uint8_t>((old & ~value) | (tile_[p] & value)) : tile_[p];
    changed |= store(p, offset, next);
  }
  return changed;
}

void Graphics::read_run(uint32_t linear, uint8_t* dst, size_t n) const {
  if ((grcg_mode_ & grcg_mode::kOn) && !(grcg_mode_ & grcg_mode::kReadModifyWrite)) {
    for (size_t i = 0; i < n; ++i) dst[i] = read(linear + static_cast<uint32_t>(i));
    return;
  }
  const int plane = plane_of(linear);
  if (plane < 0) return;
  std::memcpy(dst, planes_[draw_page_][plane].data() + (linear & 0x7FFF), n);
}

bool Graphics::write_run(uint32_t linear, const uint8_t* src, size_t n) {
  bool changed = false;
  if (grcg_mode_ & grcg_mode::kOn) {
    for (size_t i = 0; i < n; ++i) changed |= write(linear + static_cast<uint32_t>(i), src[i]);
    return changed;
  }
  const int plane = plane_of(linear);
  if (plane < 0) return false;
  uint8_t* bytes = planes_[draw_page_][plane].data() + (linear & 0x7FFF);
  if (std::memcmp(bytes, src, n) == 0) return false;
  std::memcpy(bytes, src, n);
  return draw_page_ == display_page_;
}

bool Graphics::fill_run(uint32_t linear, const uint8_t pattern[2], size_t phase, size_t n) {
  bool changed = false;
  if (grcg_mode_ & grcg_mode::kOn) {
    for (size_t i = 0; i < n; ++i) {
      changed |= write(linear + static_cast<uint32_t>(i), pattern[(phase + i) & 1]);
    }
    return changed;
  }
  const int plane = plane_of(linear);
  if (plane < 0) return false;
  uint8_t* bytes = planes_[draw_page_][plane].data() + (linear & 0x7FFF);
  if (pattern[0] == pattern[1]) {
    uint8_t differ = 0;
    for (size_t i = 0; i < n; ++i) differ |= bytes[i] ^ pattern[0];
    if (differ == 0) return false;
    std::memset(bytes, pattern[0], n);
    return draw_page_ == display_page_;
  }
  for (size_t i = 0; i < n; ++i) {
    const uint8_t b = pattern[(phase + i) & 1];
    changed |= bytes[i] != b;
    bytes[i] = b;
  }
  return changed && draw_page_ == display_page_;
}

bool Graphics::store(int n, uint16_t offset, uint8_t value) {
  uint8_t& byte = planes_[draw_page_][n][offset];
  if (byte == value) return false;
  byte = value;
  return draw_page_ == display_page_;
}

bool Graphics::set_display_page(uint8_t value) {
  uint8_t page = value & 1;
  if (page == display_page_) return false;
  display_page_ = page;
  return true;
}

void Graphics::set_grcg_mode(uint8_t value) {
  grcg_mode_ = value;
  tile_counter_ = 0;
}

void Graphics::set_grcg_tile(uint8_t value) {
  // A disabled plane still takes its slot in the order B, R, G, I.
  tile_[tile_counter_] = value;
  tile_counter_ = (tile_counter_ + 1) & 3;
}

}  // namespace machine
