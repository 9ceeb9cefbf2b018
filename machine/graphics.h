// The graphics VRAM: two pages of four bit planes (B, R, G, I), the display and drawing page
// ports, and the GRCG (graphic charger), which makes one CPU write colour every enabled plane.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "machine/display_state.h"

namespace machine {

// Bits of the GRCG mode register (port 7Ch).
namespace grcg_mode {
inline constexpr uint8_t kOn = 0x80;
inline constexpr uint8_t kReadModifyWrite = 0x40;  // 0: tile data write (TDW) / compare read (TCR)
inline constexpr uint8_t kPlaneDisabled = 0x0F;    // bit n: plane n (B, R, G, I) left alone
}  // namespace grcg_mode

class Graphics {
 public:
  static constexpr int kPlanes = 4;
  static constexpr int kPages = 2;
  using Plane = std::array<uint8_t, kPlaneBytes>;

  void reset();

  // The plane window a linear address falls in (0 B, 1 R, 2 G, 3 I), or -1.
  static int plane_of(uint32_t linear);

  // CPU accesses through a plane window on the drawing page. write() returns true when a byte of
  // the displayed page changed.
  uint8_t read(uint32_t linear) const;
  bool write(uint32_t linear, uint8_t value);

  // A run of n bytes within one plane window from `linear` on, with the effect of n single
  // accesses in order: one copy to or from the plane while the GRCG is off (and, for reads, in
  // its read-modify-write mode), byte by byte while it is on. fill_run stores pattern[(phase +
  // i) & 1] as byte i. The writes return true when a byte of the displayed page changed.
  void read_run(uint32_t linear, uint8_t* dst, size_t n) const;
  bool write_run(uint32_t linear, const uint8_t* src, size_t n);
  bool fill_run(uint32_t linear, const uint8_t pattern[2], size_t phase, size_t n);

  // Ports A4h and A6h: bit 0 is the page. set_display_page returns true on a change.
  bool set_display_page(uint8_t value);
  void set_draw_page(uint8_t value) { draw_page_ = value & 1; }
  uint8_t display_page() const { return display_page_; }
  uint8_t draw_page() const { return draw_page_; }

  // Ports 7Ch and 7Eh.
  void set_grcg_mode(uint8_t value);
  void set_grcg_tile(uint8_t value);
  uint8_t grcg_mode() const { return grcg_mode_; }
  uint8_t grcg_tile(int plane) const { return tile_[plane]; }

  const Plane& plane(int page, int n) const { return planes_[page][n]; }

 private:
  bool plane_enabled(int n) const { return !(grcg_mode_ & (1u << n)); }
  // Stores a byte; true when it changed a byte of the displayed page.
  bool store(int n, uint16_t offset, uint8_t value);

  std::array<std::array<Plane, kPlanes>, kPages> planes_{};
  uint8_t display_page_ = 0;
  uint8_t draw_page_ = 0;
  uint8_t grcg_mode_ = 0;
  std::array<uint8_t, kPlanes> tile_{};
  int tile_counter_ = 0;
};

}  // namespace machine
