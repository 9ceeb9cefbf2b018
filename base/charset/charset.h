// Characters of the PC-9801 text screen as Unicode: the single-byte (ANK) set, JIS X 0208 through
// the system's iconv (CP932, which also covers NEC's row 13), and Shift-JIS text for the host.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/charset/utf8.h"

namespace charset {

inline constexpr char32_t kReplacement = U'\uFFFD';

// The character a single-byte code shows as on the PC-9801: 5Ch is the yen sign, 80h-9Fh and
// E0h-FFh the block, line and card symbols, 01h-1Fh control pictures and arrows. Codes that show
// nothing (00h, 7Fh, A0h, F8h-FBh, FDh-FFh) give a space.
char32_t ank_to_unicode(uint8_t code);

// The character of the JIS X 0208 code (j1, j2), both 21h-7Eh, or kReplacement when CP932 has
// none (NEC rows 9-12, unassigned codes, bytes out of range).
char32_t jis_to_unicode(uint8_t j1, uint8_t j2);

// The character of a double-byte text VRAM code word (low byte j1 - 20h, high byte j2; bit 7 of
// either byte is ignored, so a right-half word names the same character).
char32_t kanji_word_to_unicode(uint16_t word);

// True when a double-byte code word takes one cell only: JIS rows 29h-2Bh (low byte 09h-0Bh).
inline bool is_one_cell_kanji(uint16_t word) {
  const unsigned row = word & 0x7F;
  return row >= 0x09 && row <= 0x0B;
}

// Shift-JIS of the JIS X 0208 code (j1, j2); j1 and j2 must be 21h-7Eh.
uint16_t jis_to_sjis(uint8_t j1, uint8_t j2);

// The character of a Shift-JIS double-byte pair (lead 81h-9Fh or E0h-FCh, trail 40h-FCh but not
// 7Fh) in CP932, or kReplacement.
char32_t sjis_pair_to_unicode(uint8_t lead, uint8_t trail);

// Shift-JIS text (the program's console output) as UTF-8 for the host's terminal. This is host
// text, read as CP932 reads it: 5Ch stays a backslash (paths and messages read naturally in a
// shell), A1h-DFh are half-width katakana, other bytes below 80h pass unchanged (line ends, tabs
// included). A lead byte without a valid trail byte, and 80h, A0h, FDh-FFh, give U+FFFD.
std::string sjis_to_utf8(std::string_view sjis);

// How UTF-8 text (a host name, a command-line argument) went into Shift-JIS.
enum class SjisConversion {
  converted,  // every character has its Shift-JIS form
  no_form,    // valid UTF-8, but a character that Shift-JIS (CP932) cannot write
  not_utf8,   // not valid UTF-8: bytes that mean something else, to be taken as they are
};

// UTF-8 text as Shift-JIS (CP932): ASCII as it is, half-width katakana as single bytes, every
// other character as its double-byte code. `out` holds the whole text only when converted.
SjisConversion utf8_to_sjis(std::string_view utf8, std::string& out);

// Shift-JIS text (a name the program gives) as UTF-8, every byte as CP932 reads it; false when
// it is not valid Shift-JIS (a lead byte without its trail byte, a code with no character).
bool sjis_to_utf8_exact(std::string_view sjis, std::string& out);

}  // namespace charset
