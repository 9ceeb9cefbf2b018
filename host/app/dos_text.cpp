/*
 * Turns one host string into the Shift-JIS bytes handed to the emulated MS-DOS, or says why that
 * cannot be done. The whole text is tried first; only when a character has no form does a second
 * pass retry it one character at a time, to find the one to name in the message. The machine's
 * set-up uses it for environment strings and program arguments, and decides for itself whether a
 * failure ends the run.
 */
#include "host/app/dos_text.h"

#include "base/charset/charset.h"
#include "host/frontend/messages.h"

namespace host {

// `error` is written only when the result is false; both ways of succeeding leave it as it was.
bool to_dos_text(const std::string& text, const std::string& what, std::string& out,
                 std::string& error) {
  switch (charset::utf8_to_sjis(text, out)) {
    case charset::SjisConversion::converted:
      return true;
    case charset::SjisConversion::not_utf8:
      out = text;
      return true;
    case charset::SjisConversion::no_form:
      break;
  }
  // The first character without a Shift-JIS form, named with its code point.
  for (size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    // The lead byte gives the length of the UTF-8 sequence: below 0xC0 one byte, below 0xE0 two,
    // below 0xF0 three, else four. It is never 0, so the loop always advances, and substr cuts a
    // sequence short at the end of the text instead of reading past it.
    const size_t n = b < 0xC0 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    const std::string character = text.substr(i, n);
    std::string ignored;
    if (charset::utf8_to_sjis(character, ignored) == charset::SjisConversion::no_form) {
      // The mask keeps the lead byte's payload bits (0x1F, 0x0F or 0x07 for two, three or four
      // bytes), and each later byte adds six more. E2 82 AC: 0xE2 & 0x0F = 2, then 2 << 6 | 0x02 =
      // 0x82, then 0x82 << 6 | 0x2C = 0x20AC, shown as U+20AC.
      unsigned code = n == 1 ? b : b & (0x7Fu >> n);
      for (size_t k = 1; k < character.size(); ++k) {
        code = code << 6 | (static_cast<unsigned char>(character[k]) & 0x3Fu);
      }
      error = format_message(
          tr("%s '%s' holds the character '%s' (U+%04X), which MS-DOS (Shift-JIS) cannot write"),
          what.c_str(), text.c_str(), character.c_str(), code);
      return false;
    }
    i += n;
  }
  // Reached when no character fails by itself although the whole text did; the message then names
  // the text alone.
  error = format_message(tr("%s '%s' holds a character that MS-DOS (Shift-JIS) cannot write"),
                         what.c_str(), text.c_str());
  return false;
}

}  // namespace host
