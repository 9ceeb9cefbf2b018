#include "tools/drel_bank/shift_jis.h"

#include "base/charset/visible_text.h"

#include <cstdint>
#include <unordered_map>

#include "base/charset/cp932_pairs.h"
#include "base/charset/utf8.h"

namespace drel_bank {

namespace {

using charset::append_utf8;

// Conversion through the table that the build generated from the system's converter (iconv),
// with the same choices the converter makes (tests/tools/shift_jis_table_test.cpp holds every
// code and character to it). One iconv() call per character took three quarters of the
// instructions of `check` on a bank of 32,767 lines; the WebAssembly build's C library has no
// CP932 converter at all.

constexpr char32_t kNoCharacter = 0xFFFD;

int pair_row(unsigned char lead) {
  if (lead >= 0x81 && lead <= 0x9F) return lead - 0x81;
  if (lead >= 0xE0 && lead <= 0xFC) return 31 + (lead - 0xE0);
  return -1;
}

// The character of the code at in[pos] (one byte or a pair), or kNoCharacter; `used` its bytes.
char32_t decode_one(std::string_view in, size_t pos, size_t& used) {
  const auto b = static_cast<unsigned char>(in[pos]);
  used = 1;
  if (b <= 0x7F) return b;
  if (b >= 0xA1 && b <= 0xDF) return 0xFF61 + (b - 0xA1);  // half-width katakana
  const int row = pair_row(b);
  if (row < 0 || pos + 1 >= in.size()) return kNoCharacter;
  const auto trail = static_cast<unsigned char>(in[pos + 1]);
  if (trail < 0x40 || trail > 0xFC) return kNoCharacter;
  used = 2;
  return charset::kCp932Pairs[row][trail - 0x40];
}

// Where CP932 has a character twice, the system's converter writes its JIS X 0208 code first,
// then NEC's row 13 (87h), then IBM's extension (FAh-FCh), then NEC's copy of it (EDh-EEh).
int preference(unsigned char lead) {
  if (lead == 0x87) return 1;
  if (lead >= 0xFA) return 2;
  if (lead == 0xED || lead == 0xEE) return 3;
  return 0;
}

const std::unordered_map<char32_t, uint16_t>& codes_of_characters() {
  static const std::unordered_map<char32_t, uint16_t> codes = [] {
    std::unordered_map<char32_t, uint16_t> map;
    for (int row = 0; row < 60; ++row) {
      const unsigned lead = row < 31 ? 0x81 + row : 0xE0 + (row - 31);
      for (int t = 0; t < 189; ++t) {
        const char32_t c = charset::kCp932Pairs[row][t];
        if (c == kNoCharacter) continue;
        const auto code = static_cast<uint16_t>(lead << 8 | (0x40 + t));
        auto [it, added] = map.emplace(c, code);
        if (!added && preference(lead) < preference(static_cast<unsigned char>(it->second >> 8))) {
          it->second = code;
        }
      }
    }
    // The characters the converter takes one way only, as the JIS forms of the same ones.
    for (auto [c, code] : {std::pair<char32_t, uint16_t>{0x00A2, 0x8191},
                           {0x00A3, 0x8192},
                           {0x00A5, 0x5C},
                           {0x00AC, 0x81CA},
                           {0x2014, 0x815C},
                           {0x2016, 0x8161},
                           {0x203E, 0x7E},
                           {0x2212, 0x817C},
                           {0x301C, 0x8160}}) {
      map.emplace(c, code);
    }
    return map;
  }();
  return codes;
}

// All of `in` from CP932 to UTF-8, or nothing when a code has no character.
std::optional<std::string> decode(std::string_view in) {
  if (in.empty()) return std::nullopt;
  std::string out;
  for (size_t pos = 0; pos < in.size();) {
    size_t used = 1;
    const char32_t c = decode_one(in, pos, used);
    if (c == kNoCharacter) return std::nullopt;
    append_utf8(out, c);
    pos += used;
  }
  return out;
}

// All of `in` from UTF-8 to CP932, or nothing when a character has no code.
std::optional<std::string> encode(std::string_view in) {
  if (in.empty()) return std::nullopt;
  std::string out;
  for (size_t pos = 0; pos < in.size();) {
    const auto b = static_cast<unsigned char>(in[pos]);
    const size_t n = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 ? 2 : 0;
    if (n == 0 || pos + n > in.size()) return std::nullopt;
    char32_t c = n == 1 ? b : b & (0x7F >> n);
    for (size_t i = 1; i < n; ++i) {
      const auto next = static_cast<unsigned char>(in[pos + i]);
      if ((next & 0xC0) != 0x80) return std::nullopt;
      c = c << 6 | (next & 0x3F);
    }
    pos += n;
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c >= 0xFF61 && c <= 0xFF9F) {
      out += static_cast<char>(0xA1 + (c - 0xFF61));
    } else {
      const auto& codes = codes_of_characters();
      const auto it = codes.find(c);
      if (it == codes.end()) return std::nullopt;
      if (it->second > 0xFF) out += static_cast<char>(it->second >> 8);
      out += static_cast<char>(it->second & 0xFF);
    }
  }
  return out;
}

}  // namespace

bool cp932_pair_assigned(unsigned char lead, unsigned char trail) {
  const int row = pair_row(lead);
  return row >= 0 && trail >= 0x40 && trail <= 0xFC &&
         charset::kCp932Pairs[row][trail - 0x40] != kNoCharacter;
}

std::optional<std::string> sjis_char_to_utf8(std::string_view sjis) {
  if (sjis.size() == 1 && sjis_single(static_cast<unsigned char>(sjis[0]))) {
    // ASCII passes unchanged; iconv handles the half-width katakana.
    if (static_cast<unsigned char>(sjis[0]) <= 0x7F) return std::string(sjis);
  } else if (sjis.size() != 2 || !cp932_lead(static_cast<unsigned char>(sjis[0])) ||
             !sjis_trail(static_cast<unsigned char>(sjis[1]))) {
    return std::nullopt;
  }
  return decode(sjis);
}

std::optional<std::string> utf8_char_to_sjis(std::string_view utf8) {
  if (utf8.size() == 1 && static_cast<unsigned char>(utf8[0]) <= 0x7F) return std::string(utf8);
  auto sjis = encode(utf8);
  // iconv maps some characters to a sequence of several: those are not one bank character.
  if (sjis && sjis->size() == 2 && cp932_lead(static_cast<unsigned char>((*sjis)[0]))) return sjis;
  if (sjis && sjis->size() == 1 && sjis_single(static_cast<unsigned char>((*sjis)[0]))) return sjis;
  return std::nullopt;
}

std::optional<std::string> cp932_to_utf8(std::string_view code) {
  if (code.size() == 1 && static_cast<unsigned char>(code[0]) <= 0x7F) return std::string(code);
  if (code.empty() || code.size() > 2) return std::nullopt;
  return decode(code);
}

std::optional<std::string> utf8_to_cp932(std::string_view utf8) {
  if (utf8.size() == 1 && static_cast<unsigned char>(utf8[0]) <= 0x7F) return std::string(utf8);
  auto code = encode(utf8);
  if (code && (code->size() == 1 || code->size() == 2)) return code;
  return std::nullopt;
}

size_t utf8_sequence_length(std::string_view text, size_t pos, bool* valid) {
  return charset::utf8_sequence_length(text, pos, valid);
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
