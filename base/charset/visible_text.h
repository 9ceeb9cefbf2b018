// The one rule for text from outside (file names, arguments, environment values, options, file
// contents) that drel and drel-bank print: a terminal shows it and nothing in it acts on the
// terminal, and JSON carries it as valid UTF-8.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace charset {

// The length of the well-formed UTF-8 sequence at `pos` (1 to 4), with *valid true; or 1 with
// *valid false where the bytes there are not one: a stray continuation byte, a lead byte C0h,
// C1h or F5h-FFh, a sequence cut short, an overlong form (E0h 80h-9Fh, F0h 80h-8Fh), a surrogate
// (EDh A0h-BFh) or a code point beyond U+10FFFF (F4h 90h-BFh).
size_t utf8_sequence_length(std::string_view text, size_t pos, bool* valid);

// True when the whole of `text` is well-formed UTF-8.
bool is_valid_utf8(std::string_view text);

// `text` with every C0 control and DEL shown as its control picture (U+2400-U+2421), and every
// C1 control (U+0080-U+009F) and every byte that is not well-formed UTF-8 as U+FFFD; the rest
// unchanged.
std::string visible_text(std::string_view text);

// `text` as a JSON string, quotes included: valid UTF-8 kept exactly (controls, the quote and
// the backslash escaped, so a name comes back byte for byte), each byte that is not well-formed
// UTF-8 as U+FFFD (JSON cannot carry it).
std::string json_string(std::string_view text);

}  // namespace charset
