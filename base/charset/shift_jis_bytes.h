// The two rules for the first byte of a Shift-JIS double-byte character, each named once.
#pragma once

#include <cstdint>

namespace charset {

// As the PC-9801's screen takes text (and the drill, which writes to it): 81h-9Fh and E0h-EFh.
// F0h-FCh are characters of their own there.
constexpr bool is_screen_lead(uint8_t b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xEF);
}

// As code page 932 reads text (a host's name, a bank's codes): 81h-9Fh and E0h-FCh, the
// user-defined and IBM-extension codes of F0h-FCh included.
constexpr bool is_cp932_lead(uint8_t b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

}  // namespace charset
