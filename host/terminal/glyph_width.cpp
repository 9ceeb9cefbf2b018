/*
 * Asks wcwidth for a character's width under a UTF-8 locale that is switched in just for the call,
 * and derives from the answer which characters a terminal might draw wider.
 */
#include "host/terminal/glyph_width.h"

#include <locale.h>
#include <wchar.h>

namespace host {

namespace {

locale_t utf8_locale() {
  // Created once, on first use, and kept; null when neither locale can be made.
  static locale_t locale = [] {
    locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    return l ? l : newlocale(LC_CTYPE_MASK, "en_US.UTF-8", static_cast<locale_t>(0));
  }();
  return locale;
}

}  // namespace

int glyph_columns(char32_t c) {
  if (c >= 0x20 && c < 0x7F) return 1;
  const locale_t l = utf8_locale();
  if (!l) return c < 0x7F ? -1 : 1;
  const locale_t previous = uselocale(l);
  const int n = wcwidth(static_cast<wchar_t>(c));
  // uselocale changes the calling thread's locale, so the previous one must come back before
  // returning.
  uselocale(previous);
  return n;
}

bool may_draw_other_width(char32_t c) {
  if (c < 0x80 || c == U'\u00A5') return false;
  if (c >= 0xFF61 && c <= 0xFF9F) return false;  // half-width katakana
  return glyph_columns(c) == 1;
}

}  // namespace host
