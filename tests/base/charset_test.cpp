#include "base/charset/charset.h"

#include <gtest/gtest.h>

namespace {

std::string utf8(char32_t c) {
  std::string s;
  charset::append_utf8(s, c);
  return s;
}

TEST(Charset, SingleByteCodesFollowThePc9801Table) {
  const struct {
    uint8_t code;
    char32_t expected;
  } cases[] = {
      {0x00, U' '},   {0x01, 0x2401}, {0x1B, 0x241B}, {0x1C, 0x2192}, {0x1D, 0x2190},
      {0x1E, 0x2191}, {0x1F, 0x2193}, {0x20, U' '},   {0x41, U'A'},   {0x5C, 0x00A5},
      {0x7E, U'~'},   {0x7F, U' '},   {0x80, 0x2581}, {0x87, 0x2588}, {0x88, 0x258F},
      {0x8F, 0x253C}, {0x95, 0x2500}, {0x9F, 0x256F}, {0xA0, U' '},   {0xA1, 0xFF61},
      {0xB1, 0xFF71}, {0xDF, 0xFF9F}, {0xE0, 0x2550}, {0xE4, 0x25E2}, {0xEC, 0x25CF},
      {0xF0, 0x2573}, {0xF1, 0x5186}, {0xF7, 0x79D2}, {0xF8, U' '},   {0xFB, U' '},
      {0xFC, U'\\'},  {0xFD, U' '},   {0xFF, U' '},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(charset::ank_to_unicode(c.code), c.expected) << std::hex << int{c.code};
  }
}

TEST(Charset, JisCodesGoThroughCp932) {
  const struct {
    uint8_t j1, j2;
    char32_t expected;
  } cases[] = {
      {0x24, 0x22, 0x3042},                 // hiragana a
      {0x22, 0x22, 0x25A1},                 // white square, drawn full width on the PC-9801
      {0x22, 0x23, 0x25A0},                 // black square
      {0x28, 0x21, 0x2500},                 // box drawing of JIS row 8
      {0x2D, 0x21, 0x2460},                 // NEC row 13: circled digit one
      {0x2D, 0x62, 0x2116},                 // NEC row 13: numero sign
      {0x30, 0x21, 0x4E9C},                 // first level-1 kanji
      {0x74, 0x26, 0x7199},                 // last JIS X 0208 kanji
      {0x29, 0x21, charset::kReplacement},  // NEC row 9: no Unicode
      {0x2C, 0x21, charset::kReplacement},  // row 12: unassigned
      {0x22, 0x2F, charset::kReplacement},  // a gap of row 2
      {0x20, 0x21, charset::kReplacement},  // out of range
      {0x30, 0x7F, charset::kReplacement},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(charset::jis_to_unicode(c.j1, c.j2), c.expected)
        << std::hex << int{c.j1} << " " << int{c.j2};
  }
}

TEST(Charset, JisToShiftJis) {
  EXPECT_EQ(charset::jis_to_sjis(0x24, 0x22), 0x82A0);
  EXPECT_EQ(charset::jis_to_sjis(0x21, 0x21), 0x8140);
  EXPECT_EQ(charset::jis_to_sjis(0x21, 0x60), 0x8180);  // trail skips 7Fh
  EXPECT_EQ(charset::jis_to_sjis(0x2D, 0x21), 0x8740);
  EXPECT_EQ(charset::jis_to_sjis(0x30, 0x21), 0x889F);
  EXPECT_EQ(charset::jis_to_sjis(0x5F, 0x21), 0xE040);
  EXPECT_EQ(charset::jis_to_sjis(0x7E, 0x7E), 0xEFFC);
}

TEST(Charset, CodeWordsIgnoreBitSevenOfBothBytes) {
  EXPECT_EQ(charset::kanji_word_to_unicode(0x2204), 0x3042);  // left cell of hiragana a
  EXPECT_EQ(charset::kanji_word_to_unicode(0xA204), 0x3042);  // its right cell
  EXPECT_EQ(charset::kanji_word_to_unicode(0xA284), 0x3042);
  EXPECT_TRUE(charset::is_one_cell_kanji(0x2109));
  EXPECT_TRUE(charset::is_one_cell_kanji(0x218B));
  EXPECT_FALSE(charset::is_one_cell_kanji(0x2108));
  EXPECT_FALSE(charset::is_one_cell_kanji(0x210C));
}

TEST(Charset, ShiftJisHostTextAsUtf8) {
  const struct {
    std::string sjis;
    std::string expected;
  } cases[] = {
      {"Drel> A\\B\r\n", "Drel> A\\B\r\n"},  // host text: 5Ch stays a backslash
      {"\x96\x40\x8B\x4B", "法規"},
      {"\xB1\xDF", "ｱﾟ"},
      {"\x82\xA0\x81\xA0", "あ□"},
      {"\x87\x40", "①"},
      {"\x82\x0D"
       "A",
       utf8(charset::kReplacement) + "\rA"},  // bad trail: read afresh
      {"\x85\x40"
       "A",
       utf8(charset::kReplacement) + "A"},           // unmapped pair: one U+FFFD
      {"A\x82", "A" + utf8(charset::kReplacement)},  // lone lead at the end
      {"\x80\xA0\xFD", utf8(0xFFFD) + utf8(0xFFFD) + utf8(0xFFFD)},
  };
  for (const auto& c : cases) EXPECT_EQ(charset::sjis_to_utf8(c.sjis), c.expected) << c.sjis;
}

TEST(Charset, Utf8Encoding) {
  EXPECT_EQ(utf8(U'A'), "A");
  EXPECT_EQ(utf8(0xA5), "\xC2\xA5");
  EXPECT_EQ(utf8(0x3042), "\xE3\x81\x82");
  EXPECT_EQ(utf8(0x1F600), "\xF0\x9F\x98\x80");
  EXPECT_EQ(utf8(0xD800), "\xEF\xBF\xBD");
  EXPECT_EQ(utf8(0x110000), "\xEF\xBF\xBD");
}

// Host names and arguments into Shift-JIS, and the program's names back, both ways exactly.
TEST(Charset, NamesBetweenUtf8AndShiftJis) {
  using charset::SjisConversion;
  struct Case {
    std::string utf8;
    SjisConversion result;
    std::string sjis;  // when converted
  } cases[] = {
      {"Drel.txt", SjisConversion::converted, "Drel.txt"},
      {"問題.txt", SjisConversion::converted, "\x96\xE2\x91\xE8.txt"},
      {"表", SjisConversion::converted, "\x95\x5C"},  // a second byte of 5Ch
      {"ｱﾟ", SjisConversion::converted, "\xB1\xDF"},
      {"①□", SjisConversion::converted, "\x87\x40\x81\xA0"},
      {"a😀", SjisConversion::no_form, ""},
      {"é", SjisConversion::no_form, ""},
      {"\x96\xE2", SjisConversion::not_utf8, ""},      // Shift-JIS bytes already
      {"\xE5\x95", SjisConversion::not_utf8, ""},      // cut short
      {"\xC0\x80", SjisConversion::not_utf8, ""},      // overlong
      {"\xED\xA0\x80", SjisConversion::not_utf8, ""},  // a surrogate
  };
  for (const Case& c : cases) {
    std::string out;
    EXPECT_EQ(charset::utf8_to_sjis(c.utf8, out), c.result) << c.utf8;
    if (c.result != SjisConversion::converted) continue;
    EXPECT_EQ(out, c.sjis) << c.utf8;
    std::string back;
    EXPECT_TRUE(charset::sjis_to_utf8_exact(out, back)) << c.utf8;
    EXPECT_EQ(back, c.utf8);
  }
  std::string out;
  for (const char* bad : {"\x82", "A\x85\x40", "\x80", "\xFD"}) {
    EXPECT_FALSE(charset::sjis_to_utf8_exact(bad, out)) << bad;
  }
}

}  // namespace
