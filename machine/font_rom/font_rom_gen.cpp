// Builds the character generator's glyph image at build time: writes a C++ source with the 16 x 16
// double-byte patterns (indexed by JIS code) and the 8 x 16 single-byte patterns.
//
// Sources: the Shinonome 16-dot gothic (JIS X 0208, BDF converted from PCF) for the JIS X 0208
// set, Shinonome's 8 x 16 JIS X 0201 font for the ASCII and katakana codes, and GNU Unifont's
// Japanese hex file for everything they lack (NEC row 13, the NEC-selected IBM rows, the block,
// line and card symbols of the single-byte set, the control pictures), reached through the same
// Unicode mapping that the text renderer uses.
//
// usage: font_rom_gen KANJI16.bdf ANK8x16.bdf LATIN8x16.bdf unifont_jp.hex OUT.cpp
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "base/charset/charset.h"
#include "base/safe_file.h"

namespace {

// One glyph of up to 16 x 16 dots: bit 15 of a row is its leftmost dot.
struct Glyph {
  int width = 0;
  std::array<uint16_t, 16> rows{};
};

bool starts_with(const std::string& s, const char* prefix) {
  return s.rfind(prefix, 0) == 0;
}

// Reads a BDF font whose cell is 16 lines (ascent + descent) into glyphs by encoding.
bool read_bdf(const std::string& path, std::map<int, Glyph>& out) {
  std::ifstream in(path);
  if (!in) {
    std::cerr << "font_rom_gen: cannot read " << path << "\n";
    return false;
  }
  int ascent = 14;
  std::string line;
  int encoding = -1;
  int w = 0, h = 0, xoff = 0, yoff = 0;
  while (std::getline(in, line)) {
    if (starts_with(line, "FONT_ASCENT ")) {
      ascent = std::stoi(line.substr(12));
    } else if (starts_with(line, "ENCODING ")) {
      encoding = std::stoi(line.substr(9));
    } else if (starts_with(line, "DWIDTH ")) {
      // the cell width; the bitmap's own box is given by BBX
    } else if (starts_with(line, "BBX ")) {
      std::istringstream(line.substr(4)) >> w >> h >> xoff >> yoff;
    } else if (line == "BITMAP") {
      Glyph g;
      g.width = w;
      const int top = ascent - (yoff + h);
      for (int i = 0; i < h && std::getline(in, line); ++i) {
        const int y = top + i;
        if (y < 0 || y >= 16 || line.empty()) continue;
        const unsigned long bits = std::stoul(line, nullptr, 16);
        const int bytes = static_cast<int>(line.size()) / 2;
        // Left-align the row's bits to 16 dots, then move by the box's x offset.
        unsigned long row = bytes <= 2 ? bits << (16 - 8 * bytes) : bits >> (8 * bytes - 16);
        row = xoff >= 0 ? row >> xoff : row << -xoff;
        g.rows[y] = static_cast<uint16_t>(row);
      }
      if (encoding >= 0) out[encoding] = g;
      encoding = -1;
    }
  }
  return true;
}

// Reads Unifont's hex format: "CODEPOINT:HEX", 32 digits for 8 x 16, 64 for 16 x 16.
bool read_hex(const std::string& path, std::map<char32_t, Glyph>& out) {
  std::ifstream in(path);
  if (!in) {
    std::cerr << "font_rom_gen: cannot read " << path << "\n";
    return false;
  }
  std::string line;
  while (std::getline(in, line)) {
    const size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    const std::string hex = line.substr(colon + 1);
    if (hex.size() != 32 && hex.size() != 64) continue;
    Glyph g;
    g.width = hex.size() == 32 ? 8 : 16;
    const size_t digits = hex.size() / 16;
    for (int y = 0; y < 16; ++y) {
      const unsigned long bits = std::stoul(hex.substr(y * digits, digits), nullptr, 16);
      g.rows[y] = static_cast<uint16_t>(g.width == 8 ? bits << 8 : bits);
    }
    out[static_cast<char32_t>(std::stoul(line.substr(0, colon), nullptr, 16))] = g;
  }
  return true;
}

// A glyph for a 16-dot cell: an 8-dot glyph is centred.
Glyph to_wide(const Glyph& g) {
  if (g.width != 8) return g;
  Glyph w = g;
  w.width = 16;
  for (auto& r : w.rows) r = static_cast<uint16_t>(r >> 4);
  return w;
}

// A glyph for an 8-dot cell: a 16-dot glyph is squeezed, each pair of dots into one.
Glyph to_narrow(const Glyph& g) {
  if (g.width != 16) return g;
  Glyph n;
  n.width = 8;
  for (int y = 0; y < 16; ++y) {
    uint16_t r = 0;
    for (int x = 0; x < 8; ++x) {
      if (g.rows[y] & (0xC000 >> (2 * x))) r |= static_cast<uint16_t>(0x8000 >> x);
    }
    n.rows[y] = r;
  }
  return n;
}

void write_bytes(std::ostream& out, const uint8_t* bytes, int count) {
  out << "{";
  for (int i = 0; i < count; ++i) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%s0x%02X", i ? "," : "", bytes[i]);
    out << buf;
  }
  out << "}";
}

// The fonts the image is made from, by code (BDF) or by code point (Unifont).
struct Fonts {
  std::map<int, Glyph> kanji16, ank16, latin16;
  std::map<char32_t, Glyph> unifont;
};

bool read_fonts(char** argv, Fonts& fonts) {
  if (!read_bdf(argv[1], fonts.kanji16) || !read_bdf(argv[2], fonts.ank16) ||
      !read_bdf(argv[3], fonts.latin16) || !read_hex(argv[4], fonts.unifont)) {
    return false;
  }
  if (fonts.kanji16.size() < 6000 || fonts.ank16.size() < 150 || fonts.unifont.size() < 50000) {
    std::cerr << "font_rom_gen: the fonts look incomplete\n";
    return false;
  }
  return true;
}

// The single-byte codes: 8 x 16 patterns, and where they came from.
struct AnkImage {
  std::array<std::array<uint8_t, 16>, 256> glyphs{};
  int from_shinonome = 0, from_unifont = 0;
  std::vector<int> gaps;
};

AnkImage build_ank(const Fonts& fonts) {
  AnkImage image;
  for (int code = 0; code < 256; ++code) {
    const char32_t u = charset::ank_to_unicode(static_cast<uint8_t>(code));
    const Glyph* g = nullptr;
    Glyph narrow;
    if (u == U' ' && code != 0x20) continue;  // shows nothing
    // Shinonome's JIS X 0201 has 7Eh as an overline; the PC-9801 shows a tilde, and the backslash
    // of FCh lives in its ISO 8859-1 companion.
    if (code == 0x7E || code == 0xFC) {
      auto it = fonts.latin16.find(static_cast<int>(u));
      if (it != fonts.latin16.end()) g = &it->second;
    } else if ((code >= 0x20 && code <= 0x7D) || (code >= 0xA1 && code <= 0xDF)) {
      auto it = fonts.ank16.find(code);
      if (it != fonts.ank16.end()) g = &it->second;
    }
    if (g) {
      ++image.from_shinonome;
    } else if (auto it = fonts.unifont.find(u); it != fonts.unifont.end()) {
      narrow = to_narrow(it->second);
      g = &narrow;
      ++image.from_unifont;
    } else {
      image.gaps.push_back(code);
      continue;
    }
    for (int y = 0; y < 16; ++y) image.glyphs[code][y] = static_cast<uint8_t>(g->rows[y] >> 8);
  }
  return image;
}

// The double-byte codes: index[(j1 - 20h) << 7 | j2] into the 16 x 16 patterns, glyph 0 blank;
// and where they came from.
struct KanjiImage {
  std::vector<std::array<uint8_t, 32>> glyphs = std::vector<std::array<uint8_t, 32>>(1);
  std::vector<uint16_t> index = std::vector<uint16_t>(128 * 128, 0);
  int from_shinonome = 0, from_unifont = 0, unifont_narrow = 0, gaps_mapped = 0;
  std::map<int, int> unmapped_by_row;
};

KanjiImage build_kanji(const Fonts& fonts) {
  KanjiImage image;
  for (int j1 = 0x21; j1 <= 0x7E; ++j1) {
    for (int j2 = 0x21; j2 <= 0x7E; ++j2) {
      Glyph g;
      if (auto it = fonts.kanji16.find(j1 << 8 | j2); it != fonts.kanji16.end()) {
        g = it->second;
        ++image.from_shinonome;
      } else {
        const char32_t u =
            charset::jis_to_unicode(static_cast<uint8_t>(j1), static_cast<uint8_t>(j2));
        if (u == charset::kReplacement) {
          ++image.unmapped_by_row[j1];
          continue;
        }
        auto it2 = fonts.unifont.find(u);
        if (it2 == fonts.unifont.end()) {
          ++image.gaps_mapped;
          std::cerr << "font_rom_gen: no glyph for JIS " << std::hex << j1 << j2 << std::dec
                    << "\n";
          continue;
        }
        if (it2->second.width == 8) ++image.unifont_narrow;
        g = to_wide(it2->second);
        ++image.from_unifont;
      }
      std::array<uint8_t, 32> bytes{};
      for (int y = 0; y < 16; ++y) {
        bytes[2 * y] = static_cast<uint8_t>(g.rows[y] >> 8);
        bytes[2 * y + 1] = static_cast<uint8_t>(g.rows[y]);
      }
      image.index[(j1 - 0x20) << 7 | j2] = static_cast<uint16_t>(image.glyphs.size());
      image.glyphs.push_back(bytes);
    }
  }
  return image;
}

// Writes the C++ source through the one safe writer, so that a failed run leaves no half image.
bool write_source(const std::string& out_path, const AnkImage& ank, const KanjiImage& kanji) {
  {
    std::ostringstream out;
    out << "// Generated by machine/font_rom/font_rom_gen from Shinonome and GNU Unifont; do not "
           "edit.\n"
           "#include \"machine/font_rom.h\"\n\nnamespace machine {\n\nnamespace {\n\n";
    out << "const uint8_t kAnk[256][16] = {\n";
    for (const auto& g : ank.glyphs) {
      write_bytes(out, g.data(), 16);
      out << ",\n";
    }
    out << "};\n\nconst uint8_t kKanji[" << kanji.glyphs.size() << "][32] = {\n";
    for (const auto& g : kanji.glyphs) {
      write_bytes(out, g.data(), 32);
      out << ",\n";
    }
    out << "};\n\nconst uint16_t kKanjiIndex[128 * 128] = {\n";
    for (size_t i = 0; i < kanji.index.size(); ++i) {
      out << kanji.index[i] << (i % 32 == 31 ? ",\n" : ",");
    }
    out << "};\n\n}  // namespace\n\n"
           "const uint8_t* font_kanji(uint8_t j1_minus_20, uint8_t j2) {\n"
           "  return kKanji[kKanjiIndex[(j1_minus_20 & 0x7F) << 7 | (j2 & 0x7F)]];\n}\n\n"
           "const uint8_t* font_ank(uint8_t code) { return kAnk[code]; }\n\n"
           "}  // namespace machine\n";
    std::string error;
    if (!safe_file::write_file(out_path, out.str(), safe_file::Special::refuse, error)) {
      std::cerr << "font_rom_gen: " << error << "\n";
      return false;
    }
  }
  return true;
}

void print_summary(const AnkImage& ank, const KanjiImage& kanji) {
  std::cout << "font_rom_gen: double-byte " << kanji.from_shinonome << " Shinonome, "
            << kanji.from_unifont << " Unifont (" << kanji.unifont_narrow
            << " of them 8 dots wide, centred), " << kanji.gaps_mapped
            << " mapped without a glyph; without Unicode by JIS row:";
  for (const auto& [row, count] : kanji.unmapped_by_row) {
    std::cout << " " << std::hex << row << std::dec << "h:" << count;
  }
  std::cout << "\nfont_rom_gen: single-byte " << ank.from_shinonome << " Shinonome, "
            << ank.from_unifont << " Unifont, " << ank.gaps.size() << " without a glyph\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::cerr << "usage: font_rom_gen KANJI16.bdf ANK8x16.bdf LATIN8x16.bdf unifont_jp.hex "
                 "OUT.cpp\n";
    return 2;
  }
  Fonts fonts;
  if (!read_fonts(argv, fonts)) return 1;
  const AnkImage ank = build_ank(fonts);
  const KanjiImage kanji = build_kanji(fonts);
  if (!write_source(argv[5], ank, kanji)) return 1;
  print_summary(ank, kanji);
  return 0;
}
