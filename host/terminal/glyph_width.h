// How wide a terminal draws a character, as far as a program can know: glibc's wcwidth in a
// UTF-8 locale, and whether the terminal may draw it at another width (East Asian ambiguous
// characters are two columns in CJK setups such as xterm -cjk_width).
#pragma once

namespace host {

// Columns wcwidth gives the character in C.UTF-8 (whatever the process's locale): 0, 1 or 2, or
// -1 for a character that is not printable.
int glyph_columns(char32_t c);

// True when a terminal may draw the character at another width than glyph_columns says: every
// character outside ASCII that wcwidth calls one column wide, except the yen sign and the
// half-width katakana, which no terminal draws wide. The set is larger than the East Asian
// ambiguous one, which costs a few bytes and keeps every row aligned.
bool may_draw_other_width(char32_t c);

}  // namespace host
