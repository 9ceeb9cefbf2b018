#include "shift_jis.h"

#include <iconv.h>

#include <cerrno>

namespace drel_bank {

namespace {

// One converted character through an iconv descriptor that stays open for the whole run.
std::optional<std::string> convert(iconv_t cd, std::string_view in) {
  if (cd == reinterpret_cast<iconv_t>(-1) || in.empty()) return std::nullopt;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  std::string input(in);
  char out[16];
  char* in_ptr = input.data();
  size_t in_left = input.size();
  char* out_ptr = out;
  size_t out_left = sizeof out;
  if (iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left) == static_cast<size_t>(-1)) {
    return std::nullopt;
  }
  if (in_left != 0) return std::nullopt;
  // Flush any shift state (none for these encodings, but it is the iconv contract).
  if (iconv(cd, nullptr, nullptr, &out_ptr, &out_left) == static_cast<size_t>(-1)) {
    return std::nullopt;
  }
  return std::string(out, static_cast<size_t>(out_ptr - out));
}

iconv_t sjis_to_utf8_descriptor() {
  static iconv_t cd = iconv_open("UTF-8", "CP932");
  return cd;
}

iconv_t utf8_to_sjis_descriptor() {
  static iconv_t cd = iconv_open("CP932", "UTF-8");
  return cd;
}

}  // namespace

bool sjis_lead(unsigned char b) {
  // As the drill reads a line: F0h-FCh are characters of their own on its screen.
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xEF);
}

bool cp932_lead(unsigned char b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

bool sjis_trail(unsigned char b) {
  return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

bool sjis_single(unsigned char b) {
  return b <= 0x7F || (b >= 0xA1 && b <= 0xDF);
}

std::optional<std::string> sjis_char_to_utf8(std::string_view sjis) {
  if (sjis.size() == 1 && sjis_single(static_cast<unsigned char>(sjis[0]))) {
    // ASCII passes unchanged; iconv handles the half-width katakana.
    if (static_cast<unsigned char>(sjis[0]) <= 0x7F) return std::string(sjis);
  } else if (sjis.size() != 2 || !cp932_lead(static_cast<unsigned char>(sjis[0])) ||
             !sjis_trail(static_cast<unsigned char>(sjis[1]))) {
    return std::nullopt;
  }
  return convert(sjis_to_utf8_descriptor(), sjis);
}

std::optional<std::string> utf8_char_to_sjis(std::string_view utf8) {
  if (utf8.size() == 1 && static_cast<unsigned char>(utf8[0]) <= 0x7F) return std::string(utf8);
  auto sjis = convert(utf8_to_sjis_descriptor(), utf8);
  // iconv maps some characters to a sequence of several: those are not one bank character.
  if (sjis && sjis->size() == 2 && cp932_lead(static_cast<unsigned char>((*sjis)[0]))) return sjis;
  if (sjis && sjis->size() == 1 && sjis_single(static_cast<unsigned char>((*sjis)[0]))) return sjis;
  return std::nullopt;
}

std::optional<std::string> cp932_to_utf8(std::string_view code) {
  if (code.size() == 1 && static_cast<unsigned char>(code[0]) <= 0x7F) return std::string(code);
  if (code.empty() || code.size() > 2) return std::nullopt;
  return convert(sjis_to_utf8_descriptor(), code);
}

std::optional<std::string> utf8_to_cp932(std::string_view utf8) {
  if (utf8.size() == 1 && static_cast<unsigned char>(utf8[0]) <= 0x7F) return std::string(utf8);
  auto code = convert(utf8_to_sjis_descriptor(), utf8);
  if (code && (code->size() == 1 || code->size() == 2)) return code;
  return std::nullopt;
}

size_t utf8_sequence_length(std::string_view text, size_t pos, bool* valid) {
  const auto b = static_cast<unsigned char>(text[pos]);
  size_t n = 1;
  if (b >= 0xC2 && b <= 0xDF) {
    n = 2;
  } else if (b >= 0xE0 && b <= 0xEF) {
    n = 3;
  } else if (b >= 0xF0 && b <= 0xF4) {
    n = 4;
  } else {
    *valid = b <= 0x7F;
    return 1;
  }
  if (pos + n > text.size()) {
    *valid = false;
    return 1;
  }
  for (size_t i = 1; i < n; ++i) {
    if ((static_cast<unsigned char>(text[pos + i]) & 0xC0) != 0x80) {
      *valid = false;
      return 1;
    }
  }
  *valid = true;
  return n;
}

std::string sjis_line_for_display(std::string_view sjis) {
  static constexpr std::string_view replacement = "\xEF\xBF\xBD";
  std::string out;
  size_t i = 0;
  while (i < sjis.size()) {
    const auto b = static_cast<unsigned char>(sjis[i]);
    size_t n = cp932_lead(b) && i + 1 < sjis.size() ? 2 : 1;
    std::optional<std::string> utf8;
    if (b >= 0x20 && b != 0x7F) utf8 = sjis_char_to_utf8(sjis.substr(i, n));
    if (utf8) {
      out += *utf8;
    } else if (n == 2 && sjis_trail(static_cast<unsigned char>(sjis[i + 1]))) {
      // An unassigned double-byte code: two columns on the screen, two marks here.
      out += replacement;
      out += replacement;
    } else {
      // A byte that starts no character: only that byte is lost.
      out += replacement;
      n = 1;
    }
    i += n;
  }
  return out;
}

}  // namespace drel_bank
