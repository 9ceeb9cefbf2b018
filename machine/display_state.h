// What a monitor connected to the machine sees: a copy of the display hardware's state, taken
// by the host-facing side (Machine::snapshot) for the renderers and the front ends.
#pragma once

#include <array>
#include <cstdint>

namespace machine {

inline constexpr int kTextColumns = 80;
inline constexpr int kTextRows = 25;
inline constexpr int kTextWords = 4096;  // A0000h-A1FFFh code words (and A2000h-A3FFFh attributes)
inline constexpr int kPlaneBytes = 32768;  // one plane window; 32000 bytes are shown
inline constexpr int kPlaneShownBytes = 32000;

struct DisplaySnapshot {
  std::array<uint16_t, kTextWords> text_code{};  // code plane words
  std::array<uint8_t, kTextWords> text_attr{};   // attribute bytes (even bytes of the plane)
  // plane[page][n]: n = 0 B, 1 R, 2 G, 3 I.
  std::array<std::array<std::array<uint8_t, kPlaneBytes>, 4>, 2> plane{};
  // Analog palette entries: red, green, blue intensities 0-15.
  std::array<std::array<uint8_t, 3>, 16> analog_palette{};
  // Digital palette: colour code 0-7 -> GRB nibble (bit 2 G, bit 1 R, bit 0 B).
  std::array<uint8_t, 8> digital_palette{};
  bool analog_mode = false;        // mode flip-flop 2: 16-colour mode
  uint8_t display_page = 0;        // port A4h
  bool text_display = true;        // int 18h 0Ch / 0Dh
  bool graphics_display = false;   // int 18h 40h / 41h
  bool cursor_shown = true;        // int 18h 11h / 12h
  uint16_t cursor_offset = 0;      // text VRAM byte offset of the cursor cell (int 18h 13h)
  int rows = 25;                   // 25- or 20-row mode
  bool function_key_line = true;   // the MS-DOS console shows its function-key line
  bool vertical_line_mode = true;  // CRT mode: attribute bit 4 is the vertical line
};

}  // namespace machine
