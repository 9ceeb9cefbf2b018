// drel-bank converts through the CP932 table that the build generates: every code and every
// character come out as the system's converter (iconv) gives them, one at a time.
#include <gtest/gtest.h>
#include <iconv.h>

#include <optional>
#include <string>

#include "tools/drel_bank/shift_jis.h"

namespace {

// The whole of `in` through iconv, or nothing when it does not convert entirely.
class Converter {
 public:
  // iconv_open takes the target encoding first, and returns -1 cast to iconv_t when it does not
  // know the pair. Check ok() before converting.
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (ok()) iconv_close(cd_);
  }
  // A copy would hold the same descriptor, and both destructors would close it.
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  std::optional<std::string> operator()(const std::string& in) {
    // Puts the descriptor back into its initial state, so that a failed conversion cannot affect
    // the next one.
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    std::string input = in;
    // Enough for the one or two CP932 bytes, or the single character, that the tests pass. A
    // longer result would not fit and would come back as nothing.
    char out[16];
    char* in_ptr = input.data();
    size_t in_left = input.size();
    char* out_ptr = out;
    size_t out_left = sizeof out;
    // An invalid or incomplete sequence, such as a lead byte alone, makes iconv return -1. The
    // last call, without input, writes out whatever the converter still holds back.
    if (iconv(cd_, &in_ptr, &in_left, &out_ptr, &out_left) == static_cast<size_t>(-1) ||
        in_left != 0 ||
        iconv(cd_, nullptr, nullptr, &out_ptr, &out_left) == static_cast<size_t>(-1)) {
      return std::nullopt;
    }
    // The length comes from the output pointer, not from a terminator, because code 00h converts
    // to a NUL byte.
    return std::string(out, static_cast<size_t>(out_ptr - out));
  }

 private:
  iconv_t cd_;
};

// Does no check for surrogates; the caller skips them. Example: U+3042 takes the three-byte branch
// and gives E3 81 82.
std::string utf8_of(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

TEST(ShiftJisTable, EveryCodeReadsAsTheSystemConverterReadsIt) {
  Converter to_utf8("UTF-8", "CP932");
  ASSERT_TRUE(to_utf8.ok());
  int characters = 0;
  for (int first = 0; first < 256; ++first) {
    const std::string one(1, static_cast<char>(first));
    EXPECT_EQ(drel_bank::cp932_to_utf8(one), to_utf8(one)) << std::hex << first;
    // Runs for every first byte, not just lead bytes, so pairs of two single-byte characters and
    // invalid pairs are compared too.
    for (int second = 0; second < 256; ++second) {
      const std::string two{static_cast<char>(first), static_cast<char>(second)};
      const std::optional<std::string> expected = to_utf8(two);
      ASSERT_EQ(drel_bank::cp932_to_utf8(two), expected) << std::hex << first << " " << second;
      // Two single-byte characters also convert, so only pairs that begin with a lead byte count
      // as double-byte characters.
      if (drel_bank::cp932_lead(static_cast<unsigned char>(first)) && expected) ++characters;
    }
  }
  // CP932 has about 7,900 double-byte characters: the converter was there.
  EXPECT_GT(characters, 7000);
}

TEST(ShiftJisTable, EveryCharacterWritesAsTheSystemConverterWritesIt) {
  Converter to_cp932("CP932", "UTF-8");
  ASSERT_TRUE(to_cp932.ok());
  // ASSERT_EQ returns from the lambda only, so the loops below go on after a mismatch and report
  // each one.
  auto check = [&](char32_t c) {
    const std::string utf8 = utf8_of(c);
    std::optional<std::string> expected = to_cp932(utf8);
    if (expected && expected->size() > 2) expected.reset();  // not one code
    ASSERT_EQ(drel_bank::utf8_to_cp932(utf8), expected) << std::hex << static_cast<uint32_t>(c);
  };
  for (char32_t c = 1; c < 0x10000; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;  // no characters
    check(c);
  }
  // Samples from beyond U+FFFF, the only ones here that take the four-byte branch of utf8_of.
  for (char32_t c : {0x10000, 0x1F600, 0x20000, 0x20B9F, 0x10FFFF}) check(c);
}

}  // namespace
