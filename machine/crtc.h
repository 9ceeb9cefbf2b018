// The CRT controller's state as the BIOS keeps it: the CRT mode byte, text display, cursor, the
// graphics display switch, and the state of the optional CRT BIOS extension.
#pragma once

#include <cstdint>
#include <vector>

namespace machine {

// Bits of the CRT mode byte (int 18h AH=0Ah / 0Bh).
namespace crt_mode {
inline constexpr uint8_t kTwentyRows = 0x01;  // 1: 20 rows, 0: 25 rows
inline constexpr uint8_t kForty = 0x02;       // 40 columns (kept, not shown)
inline constexpr uint8_t kSimpleGraphic =
    0x04;  // 1: attribute bit 4 is simple graphics, 0: vertical line
inline constexpr uint8_t kKcgDotAccess = 0x08;  // 1: KCG dot access, 0: code access
inline constexpr uint8_t kPlainBits = 0x0F;     // what the plain BIOS keeps
// The signature-C0A3h extension's own bits.
inline constexpr uint8_t kExtendedRows = 0x10;  // rows other than 20/25 are offered (FF03h)
inline constexpr uint8_t kExactCounts = 0x20;   // FF03h gives row counts, not last-row numbers
inline constexpr uint8_t kExtensionBits = 0x3F;
inline constexpr uint8_t kC0a3Present = 0x40;  // set in AL by a sense with BX = C0A3h
}  // namespace crt_mode

struct Crt {
  uint8_t mode = 0;
  bool text_display = true;
  bool cursor_shown = true;
  uint16_t cursor_offset = 0;
  bool function_key_line = true;
  bool vertical_line = true;  // attribute bit 4 draws the vertical line (else simple graphics)
  bool graphics_display = false;
  uint8_t graphics_mode = 0xC0;  // int 18h AH=42h CH: 640 x 400, colour

  // The CRT BIOS extension (MachineConfig::crt_extension).
  std::vector<uint16_t> extension_requests;  // AX of every request it took
  bool extension_mode_saved = false;         // FF01h / 180Ah saved the mode; FF02h / 180Bh restore
  uint8_t extension_saved_mode = 0;
  bool extension_session = false;          // signature 5454h: between 180Ah and 180Bh
  bool extension_follows_console = false;  // signature 5454h: after 1804h

  void reset(bool twenty_rows) {
    *this = Crt{};
    if (twenty_rows) mode = crt_mode::kTwentyRows;
  }
  int rows() const { return (mode & crt_mode::kTwentyRows) ? 20 : 25; }
};

}  // namespace machine
