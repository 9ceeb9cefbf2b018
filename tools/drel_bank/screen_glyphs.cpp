#include "tools/drel_bank/screen_glyphs.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>

#include "machine/font_rom.h"
#include "tools/drel_bank/shift_jis.h"

namespace drel_bank {

namespace {

// The JIS X 0208 code (row and cell bytes 21h-7Eh) of a Shift-JIS pair.
std::pair<unsigned, unsigned> jis_of(unsigned lead, unsigned trail) {
  unsigned row = (lead >= 0xE0 ? lead - 0xB0 : lead - 0x70) * 2 - 1;
  unsigned cell = trail >= 0x80 ? trail - 1 : trail;
  if (cell >= 0x9E) {
    ++row;
    cell -= 0x5E;
  }
  return {row, cell - 0x1F};
}

bool has_glyph(unsigned lead, unsigned trail) {
  // Looked up once a code: 0 not yet, 1 a glyph, 2 none.
  static std::array<uint8_t, 0x10000> known{};
  uint8_t& entry = known[(lead & 0xFF) << 8 | (trail & 0xFF)];
  if (entry == 0) {
    const auto [row, cell] = jis_of(lead, trail);
    const uint8_t* dots =
        machine::font_kanji(static_cast<uint8_t>(row - 0x20), static_cast<uint8_t>(cell));
    entry = 2;
    for (int i = 0; i < 32; ++i) {
      if (dots[i] != 0) entry = 1;
    }
  }
  return entry == 1;
}

// Every character that a code the drill draws as double-byte stands for, with the first such
// code: where code page 932 has two codes for one character, the one the drill can show.
const std::map<std::string, std::string>& drill_codes() {
  static const std::map<std::string, std::string> codes = [] {
    std::map<std::string, std::string> out;
    for (unsigned lead = 0x81; lead <= 0xEF; ++lead) {
      if (!sjis_lead(static_cast<unsigned char>(lead))) continue;
      for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
        if (trail == 0x7F) continue;
        const std::string pair = {static_cast<char>(lead), static_cast<char>(trail)};
        const std::optional<std::string> utf8 = cp932_to_utf8(pair);
        if (utf8 && has_glyph(lead, trail)) out.emplace(*utf8, pair);
      }
    }
    return out;
  }();
  return codes;
}

}  // namespace

ScreenForm screen_form(std::string_view pair) {
  const auto lead = static_cast<unsigned char>(pair[0]);
  const auto trail = static_cast<unsigned char>(pair[1]);
  ScreenForm form;
  if (!sjis_lead(lead)) {
    const std::optional<std::string> utf8 = cp932_to_utf8(pair);
    const auto found = utf8 ? drill_codes().find(*utf8) : drill_codes().end();
    if (found != drill_codes().end()) {
      form.drawn = Drawn::ibm_extension;
      form.replacement = found->second;
    } else {
      form.drawn = Drawn::two_single_bytes;
    }
    return form;
  }
  if (!drawn_as_meant(lead, trail)) form.drawn = Drawn::blank;
  return form;
}

bool drawn_as_meant(unsigned char lead, unsigned char trail) {
  // The ideographic space is the one character whose glyph is empty on purpose.
  return sjis_lead(lead) && ((lead == 0x81 && trail == 0x40) || has_glyph(lead, trail));
}

std::optional<std::string> drill_code_of(std::string_view utf8) {
  std::optional<std::string> code = utf8_to_cp932(utf8);
  if (code && code->size() == 2) {
    const ScreenForm form = screen_form(*code);
    if (form.drawn == Drawn::ibm_extension) return form.replacement;
  }
  return code;
}

}  // namespace drel_bank
