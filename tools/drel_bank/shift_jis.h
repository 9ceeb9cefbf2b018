// Shift-JIS (code page 932) as banks use it: byte classes, and conversion of single characters
// to and from UTF-8 through the CP932 table the build generates from the system's iconv.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/charset/shift_jis_bytes.h"

namespace drel_bank {

// First byte of a double-byte character as the drill takes it (the screen's rule).
inline bool sjis_lead(unsigned char b) {
  return charset::is_screen_lead(b);
}
// First byte of a double-byte code of code page 932. The drill shows the codes of F0h-FCh
// (user-defined and IBM-extension ones) as two single-byte characters.
inline bool cp932_lead(unsigned char b) {
  return charset::is_cp932_lead(b);
}
// Second byte of a double-byte character: 40h-7Eh or 80h-FCh.
inline bool sjis_trail(unsigned char b) {
  return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}
// A byte that stands for a character alone: ASCII and the half-width katakana A1h-DFh.
inline bool sjis_single(unsigned char b) {
  return b <= 0x7F || (b >= 0xA1 && b <= 0xDF);
}

// The UTF-8 form of one Shift-JIS character (one byte, or two from a lead byte of code page
// 932), or nothing when code page 932 assigns no character to it.
std::optional<std::string> sjis_char_to_utf8(std::string_view sjis);

// The Shift-JIS form of one UTF-8 character, or nothing when Shift-JIS lacks it.
std::optional<std::string> utf8_char_to_sjis(std::string_view utf8);

// Whether code page 932 has a character for the double-byte code (lead, trail).
bool cp932_pair_assigned(unsigned char lead, unsigned char trail);

// Code page 932 itself, whatever the drill makes of the bytes: the UTF-8 form of a one- or
// two-byte code, and the one- or two-byte code of one UTF-8 character; nothing when code page
// 932 has no such character.
std::optional<std::string> cp932_to_utf8(std::string_view code);
std::optional<std::string> utf8_to_cp932(std::string_view utf8);

// Length of the UTF-8 sequence that starts at text[pos] (1 for a stray byte), and whether it is
// a well-formed sequence.
size_t utf8_sequence_length(std::string_view text, size_t pos, bool* valid);

// A bank line made readable in a terminal: every Shift-JIS character in UTF-8, every byte that
// is no character (or a control character) as U+FFFD, one per byte, so that the terminal column
// of a byte stays its byte position.
std::string sjis_line_for_display(std::string_view sjis);

}  // namespace drel_bank
