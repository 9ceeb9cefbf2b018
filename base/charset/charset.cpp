/*
 * Converts characters among PC-9801 single-byte codes, JIS codes, text VRAM words, Shift-JIS and
 * Unicode. Double-byte lookups all end in one CP932 table indexed by lead and trail; JIS codes and
 * VRAM words are first turned into a Shift-JIS pair to reach it. The way back from UTF-8 uses a
 * map made by walking that same table, so both directions rest on the same data. Table and map are
 * built on first use and stay unchanged, so calls need no set-up and may come in any order.
 */
#include "base/charset/charset.h"

#include <array>
#include <unordered_map>

#ifdef DREL_CP932_TABLE
#include "base/charset/cp932_pairs.h"
#else
#include <iconv.h>
#endif

namespace charset {

namespace {

// 80h-9Fh and E0h-FFh; 0 marks a code that shows nothing.
constexpr char32_t kGraphic80[32] = {
    0x2581, 0x2582, 0x2583, 0x2584, 0x2585, 0x2586, 0x2587, 0x2588,  // 80h
    0x258F, 0x258E, 0x258D, 0x258C, 0x258B, 0x258A, 0x2589, 0x253C,  // 88h
    0x2534, 0x252C, 0x2524, 0x251C, 0x2594, 0x2500, 0x2502, 0x2595,  // 90h
    0x250C, 0x2510, 0x2514, 0x2518, 0x256D, 0x256E, 0x2570, 0x256F,  // 98h
};
constexpr char32_t kGraphicE0[32] = {
    0x2550, 0x255E, 0x256A, 0x2561, 0x25E2, 0x25E3, 0x25E5, 0x25E4,  // E0h
    0x2660, 0x2665, 0x2666, 0x2663, 0x25CF, 0x25CB, 0x2571, 0x2572,  // E8h
    0x2573, 0x5186, 0x5E74, 0x6708, 0x65E5, 0x6642, 0x5206, 0x79D2,  // F0h
    0,      0,      0,      0,      0x005C, 0,      0,      0,       // F8h
};

// Shift-JIS double-byte pairs: leads 81h-9Fh and E0h-FCh, trails 40h-FCh.
constexpr int kLeads = 31 + 29;
// 189 columns: the one for 7Fh (column 63) is kept though it is no valid trail, so that the index
// is simply trail - 40h.
constexpr int kTrails = 0xFC - 0x40 + 1;

// Row of a lead byte in the table, the two ranges packed together: 9Fh is row 30, E0h row 31, FCh
// row 59; -1 for any other byte.
int lead_index(uint8_t lead) {
  if (lead >= 0x81 && lead <= 0x9F) return lead - 0x81;
  if (lead >= 0xE0 && lead <= 0xFC) return 31 + (lead - 0xE0);
  return -1;
}

using PairTable = std::array<std::array<char32_t, kTrails>, kLeads>;

#ifdef DREL_CP932_TABLE
// A build without the system's CP932 (WebAssembly) takes the table a native build generated.
PairTable build_pair_table() {
  PairTable table{};
  for (int li = 0; li < kLeads; ++li) {
    for (int ti = 0; ti < kTrails; ++ti) table[li][ti] = kCp932Pairs[li][ti];
  }
  return table;
}
#else
PairTable build_pair_table() {
  PairTable table{};
  for (auto& row : table) row.fill(kReplacement);
  iconv_t cd = iconv_open("UTF-32LE", "CP932");
  // Without CP932 in iconv each pair stays U+FFFD: decoding still runs, and utf8_to_sjis reports
  // no_form for a character that needs two bytes.
  if (cd == reinterpret_cast<iconv_t>(-1)) return table;
  for (int li = 0; li < kLeads; ++li) {
    const uint8_t lead = static_cast<uint8_t>(li < 31 ? 0x81 + li : 0xE0 + (li - 31));
    for (int ti = 0; ti < kTrails; ++ti) {
      const uint8_t trail = static_cast<uint8_t>(0x40 + ti);
      if (trail == 0x7F) continue;
      char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      unsigned char out[8] = {};
      char* in_ptr = in;
      size_t in_left = 2;
      char* out_ptr = reinterpret_cast<char*>(out);
      size_t out_left = sizeof out;
      // Puts the descriptor back in its initial state, so a pair that failed leaves nothing behind
      // for the next.
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
      const size_t done = iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left);
      // Exactly one character out of both bytes.
      if (done == static_cast<size_t>(-1) || in_left != 0 || sizeof out - out_left != 4) continue;
      table[li][ti] = static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24);
    }
  }
  iconv_close(cd);
  return table;
}
#endif

const PairTable& pair_table() {
  static const PairTable table = build_pair_table();
  return table;
}

}  // namespace

char32_t ank_to_unicode(uint8_t code) {
  // A0h must be caught here: the katakana line below would otherwise turn it into U+FF60.
  if (code == 0x00 || code == 0x7F || code == 0xA0) return U' ';
  if (code <= 0x1B) return 0x2400 + code;
  switch (code) {
    case 0x1C:
      return 0x2192;
    case 0x1D:
      return 0x2190;
    case 0x1E:
      return 0x2191;
    case 0x1F:
      return 0x2193;
    case 0x5C:
      return 0x00A5;
    default:
      break;
  }
  if (code < 0x80) return code;
  if (code <= 0x9F) return kGraphic80[code - 0x80];
  if (code <= 0xDF) return 0xFF61 + (code - 0xA1);
  const char32_t c = kGraphicE0[code - 0xE0];
  return c != 0 ? c : U' ';
}

// Two JIS rows share one lead byte, the odd row taking trails 40h-9Eh and the even row 9Fh-FCh.
// For 3021h the lead is 18h + 70h = 88h and the trail, in an even row, 21h + 7Eh = 9Fh, so 889Fh.
// Rows above 5Eh add B0h instead, which jumps from 9Fh to E0h over the half-width katakana.
uint16_t jis_to_sjis(uint8_t j1, uint8_t j2) {
  const unsigned lead = ((j1 + 1u) >> 1) + (j1 <= 0x5E ? 0x70u : 0xB0u);
  unsigned trail;
  if (j1 & 1) {
    // The extra one from 60h on steps over trail 7Fh: 5Fh gives 7Eh, 60h gives 80h.
    trail = j2 + (j2 >= 0x60 ? 0x20u : 0x1Fu);
  } else {
    trail = j2 + 0x7Eu;
  }
  return static_cast<uint16_t>(lead << 8 | trail);
}

char32_t sjis_pair_to_unicode(uint8_t lead, uint8_t trail) {
  const int li = lead_index(lead);
  if (li < 0 || trail < 0x40 || trail > 0xFC || trail == 0x7F) return kReplacement;
  return pair_table()[li][trail - 0x40];
}

char32_t jis_to_unicode(uint8_t j1, uint8_t j2) {
  if (j1 < 0x21 || j1 > 0x7E || j2 < 0x21 || j2 > 0x7E) return kReplacement;
  const uint16_t sjis = jis_to_sjis(j1, j2);
  return sjis_pair_to_unicode(static_cast<uint8_t>(sjis >> 8), static_cast<uint8_t>(sjis));
}

char32_t kanji_word_to_unicode(uint16_t word) {
  // The sum can reach 9Fh; jis_to_unicode turns away what is above 7Eh. Word 2110h gives j1 = 30h
  // and j2 = 21h, the code 3021h.
  const uint8_t j1 = static_cast<uint8_t>((word & 0x7F) + 0x20);
  const uint8_t j2 = static_cast<uint8_t>((word >> 8) & 0x7F);
  return jis_to_unicode(j1, j2);
}

std::string sjis_to_utf8(std::string_view sjis) {
  std::string out;
  out.reserve(sjis.size() + sjis.size() / 2);
  for (size_t i = 0; i < sjis.size(); ++i) {
    const uint8_t b = static_cast<uint8_t>(sjis[i]);
    if (b < 0x80) {
      out += static_cast<char>(b);
    } else if (b >= 0xA1 && b <= 0xDF) {
      append_utf8(out, 0xFF61 + (b - 0xA1));
    } else if (lead_index(b) >= 0 && i + 1 < sjis.size()) {
      const uint8_t trail = static_cast<uint8_t>(sjis[i + 1]);
      append_utf8(out, sjis_pair_to_unicode(b, trail));
      // A byte that cannot be a trail byte is read afresh after the bad lead byte.
      if (trail >= 0x40 && trail <= 0xFC && trail != 0x7F) ++i;
    } else {
      append_utf8(out, kReplacement);
    }
  }
  return out;
}

namespace {

// Shift-JIS of each character CP932 can write: the first code that gives it (NEC's rows before
// IBM's extensions).
const std::unordered_map<char32_t, uint16_t>& sjis_of_character() {
  static const std::unordered_map<char32_t, uint16_t> map = [] {
    std::unordered_map<char32_t, uint16_t> m;
    const PairTable& table = pair_table();
    for (int li = 0; li < static_cast<int>(table.size()); ++li) {
      const int lead = li < 31 ? 0x81 + li : 0xE0 + (li - 31);
      for (int t = 0; t < static_cast<int>(table[li].size()); ++t) {
        const char32_t c = table[li][t];
        // Otherwise U+FFFD in the input would be written as the first unassigned code instead of
        // being reported as no_form.
        if (c == kReplacement) continue;
        // emplace leaves an existing entry alone, so walking the codes upwards keeps the lowest
        // code of a character that has several.
        m.emplace(c, static_cast<uint16_t>(lead << 8 | (0x40 + t)));
      }
    }
    return m;
  }();
  return map;
}

// The code point of the UTF-8 sequence at text[i] (advancing i), or -1 when it is not valid
// UTF-8 (a stray continuation byte, a sequence cut short or too long, a surrogate).
int32_t next_code_point(std::string_view text, size_t& i) {
  const auto b = static_cast<uint8_t>(text[i]);
  int n = 0;
  int32_t c = 0;
  if (b < 0x80) {
    ++i;
    return b;
  } else if (b >= 0xC2 && b <= 0xDF) {
    n = 1;
    c = b & 0x1F;
  } else if (b >= 0xE0 && b <= 0xEF) {
    n = 2;
    c = b & 0x0F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    n = 3;
    c = b & 0x07;
  } else {
    return -1;
  }
  // The last byte needed is at i + n, so that must lie below the size; i is still untouched when
  // this or a later test fails.
  if (i + static_cast<size_t>(n) >= text.size()) return -1;
  for (int k = 1; k <= n; ++k) {
    const auto t = static_cast<uint8_t>(text[i + static_cast<size_t>(k)]);
    if ((t & 0xC0) != 0x80) return -1;
    c = c << 6 | (t & 0x3F);
  }
  const int32_t least[] = {0, 0x80, 0x800, 0x10000};
  // The length must be the shortest for the value: E0h 80h 80h decodes to 0, below the 800h that
  // three bytes start at, and is refused.
  if (c < least[n] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return -1;
  i += static_cast<size_t>(n) + 1;
  return c;
}

}  // namespace

SjisConversion utf8_to_sjis(std::string_view utf8, std::string& out) {
  out.clear();
  bool no_form = false;
  for (size_t i = 0; i < utf8.size();) {
    const int32_t c = next_code_point(utf8, i);
    if (c < 0) return SjisConversion::not_utf8;
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c >= 0xFF61 && c <= 0xFF9F) {
      out += static_cast<char>(0xA1 + (c - 0xFF61));
    } else {
      // Fetched only here, so text of ASCII and half-width katakana never builds the tables.
      const auto& map = sjis_of_character();
      const auto it = map.find(static_cast<char32_t>(c));
      if (it == map.end()) {
        no_form = true;
        // Goes on instead of returning: invalid bytes further along must still give not_utf8,
        // which outranks no_form.
        continue;
      }
      out += static_cast<char>(it->second >> 8);
      out += static_cast<char>(it->second & 0xFF);
    }
  }
  return no_form ? SjisConversion::no_form : SjisConversion::converted;
}

bool sjis_to_utf8_exact(std::string_view sjis, std::string& out) {
  out.clear();
  for (size_t i = 0; i < sjis.size(); ++i) {
    const auto b = static_cast<uint8_t>(sjis[i]);
    if (b < 0x80) {
      out += static_cast<char>(b);
    } else if (b >= 0xA1 && b <= 0xDF) {
      append_utf8(out, 0xFF61 + (b - 0xA1));
    } else {
      if (lead_index(b) < 0 || i + 1 >= sjis.size()) return false;
      // A trail byte out of range also comes back as kReplacement, so the one test below catches
      // bad trails and unassigned codes alike.
      const char32_t c = sjis_pair_to_unicode(b, static_cast<uint8_t>(sjis[i + 1]));
      if (c == kReplacement) return false;
      append_utf8(out, c);
      ++i;
    }
  }
  return true;
}

}  // namespace charset
