// Shift-JIS as the program reads it: the lead and trail bytes, and the conversion to JIS X 0208
// shared by the text writer, the kanji lettering and the framework's text drawing.
#pragma once

#include <cstdint>

struct JisCode {
  uint8_t j1;  // first byte, 21h to 7Eh for a valid pair
  uint8_t j2;  // second byte
};

// The program's one rule for the first byte of a double-byte character: 81h-9Fh and E0h-EFh.
// F0h-FCh are characters of their own, as the PC-9801's character set has them.
inline bool is_sjis_lead(uint8_t byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xEF);
}

inline bool is_sjis_trail(uint8_t byte) {
  return byte >= 0x40 && byte <= 0xFC && byte != 0x7F;
}

inline JisCode sjis_to_jis(uint8_t lead, uint8_t trail) {
  unsigned a = lead;
  if (a >= 0xA0) a -= 0x40;
  a -= 0x70;
  unsigned b = trail;
  if (b >= 0x80) b -= 1;
  a = 2 * a - 1;
  if (b >= 0x9E) {
    a += 1;
    b -= 0x5E;
  }
  b -= 0x1F;
  return {static_cast<uint8_t>(a), static_cast<uint8_t>(b)};
}
