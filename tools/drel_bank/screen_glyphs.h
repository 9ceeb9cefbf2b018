// What the PC-9801's text screen draws for a double-byte code of a bank. The drill takes
// 81h-9Fh and E0h-EFh as lead bytes: the IBM-extension codes (FAh-FCh) and the user-defined
// codes (F0h-F9h) of code page 932 become two single-byte characters on its screen, and a JIS
// code whose row the character generator leaves empty is drawn blank.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace drel_bank {

enum class Drawn {
  as_meant,          // the character's own glyph
  ibm_extension,     // two single-byte characters; another code of the same character shows it
  two_single_bytes,  // two single-byte characters, and no code of the drill shows the character
  blank,             // a double-byte cell pair without a glyph
};

struct ScreenForm {
  Drawn drawn = Drawn::as_meant;
  std::string replacement;  // for ibm_extension: the code the drill draws as this character
};

// The screen form of one double-byte Shift-JIS character (two bytes).
ScreenForm screen_form(std::string_view pair);
// The same question for the most common answer alone: whether it is Drawn::as_meant.
bool drawn_as_meant(unsigned char lead, unsigned char trail);

// The code that build writes for one UTF-8 character: code page 932's, or for an IBM-extension
// code the NEC-selected code of the same character; nothing when Shift-JIS lacks it.
std::optional<std::string> drill_code_of(std::string_view utf8);

}  // namespace drel_bank
