// The kanji character generator as the CPU reads it: a code written to ports A1h and A3h, a line
// and half chosen with port A5h, the dots read from port A9h or from the A4000h window.
#pragma once

#include <cstdint>

namespace machine {

// Where the character generator's dot patterns come from (machine/font_rom.h by default).
struct GlyphSource {
  const uint8_t* (*kanji)(uint8_t j1_minus_20, uint8_t j2);
  const uint8_t* (*ank)(uint8_t code);
};

class Kcg {
 public:
  Kcg();

  void reset();
  void set_source(GlyphSource source) { source_ = source; }

  // Mode flip-flop 1, flip-flop 5 (port 68h 0Ah / 0Bh, or int 18h AH=1Bh).
  void set_dot_access(bool on) { dot_access_ = on; }
  bool dot_access() const { return dot_access_; }

  void set_j2(uint8_t value) { j2_ = value; }           // port A1h
  void set_j1_minus_20(uint8_t value) { j1_ = value; }  // port A3h
  void set_line(uint8_t value) { line_ = value; }       // port A5h

  uint8_t read_dots() const;                   // port A9h
  uint8_t window_read(uint16_t offset) const;  // A4000h + offset

 private:
  // The 32 bytes of the selected glyph: byte 2 x line the left half, + 1 the right half.
  uint8_t glyph_byte(int line, bool left) const;

  GlyphSource source_;
  bool dot_access_ = false;
  uint8_t j2_ = 0;
  uint8_t j1_ = 0;
  uint8_t line_ = 0;
};

}  // namespace machine
