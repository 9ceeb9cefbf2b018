// The formatter, through snprintf: a table of formats and the text they give.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "crt/stdio.h"

namespace {

// The tables' formats reach snprintf through this one helper, so they are not literals here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-security"
template <typename... Args>
std::string format(const char* fmt, Args... args) {
  char buffer[256];
  int n = crt::snprintf(buffer, sizeof buffer, fmt, args...);
  EXPECT_EQ(n, static_cast<int>(std::string(buffer).size())) << fmt;
  return buffer;
}
#pragma GCC diagnostic pop

#define EXPECT_FORMAT(expected, ...) EXPECT_EQ(std::string(expected), format(__VA_ARGS__))

TEST(Format, Integers) {
  EXPECT_FORMAT("42", "%d", 42);
  EXPECT_FORMAT("-42", "%i", -42);
  EXPECT_FORMAT("0", "%d", 0);
  EXPECT_FORMAT("-2147483648", "%d", INT_MIN);
  EXPECT_FORMAT("4294967295", "%u", UINT_MAX);
  EXPECT_FORMAT("ff FF 377", "%x %X %o", 255, 255, 255);
  EXPECT_FORMAT("0xff 0XFF 0377 0", "%#x %#X %#o %#x", 255, 255, 255, 0);
  EXPECT_FORMAT("0", "%#o", 0);
  EXPECT_FORMAT("+5 -5  5", "%+d %+d % d", 5, -5, 5);
  EXPECT_FORMAT("+5", "%+ d", 5);
  EXPECT_FORMAT("-9223372036854775808", "%lld", LLONG_MIN);
  EXPECT_FORMAT("18446744073709551615", "%llu", ULLONG_MAX);
  EXPECT_FORMAT("-1 65535 -1 255", "%hd %hu %hhd %hhu", 65535, 65535, 255, 255);
  EXPECT_FORMAT("123456789012 4000000000", "%ld %lu", 123456789012L, 4000000000UL);
  EXPECT_FORMAT("77 -3", "%zu %zd", static_cast<size_t>(77), static_cast<ptrdiff_t>(-3));
  // The program's 16-bit values arrive promoted to int.
  EXPECT_FORMAT("-25536 40000", "%d %u", static_cast<int16_t>(-25536),
                static_cast<uint16_t>(40000));
}

TEST(Format, WidthPrecisionAndFlags) {
  EXPECT_FORMAT(" 7", "%2d", 7);  // "問%2d." of the bank messages
  EXPECT_FORMAT("24", "%2d", 24);
  EXPECT_FORMAT("123", "%2d", 123);
  EXPECT_FORMAT("7   |", "%-4d|", 7);
  EXPECT_FORMAT("0007 -007", "%04d %04d", 7, -7);
  EXPECT_FORMAT("  007", "%5.3d", 7);
  EXPECT_FORMAT("  007", "%05.3d", 7);  // a precision turns the 0 flag off
  EXPECT_FORMAT("-07  |", "%-05.2d|", -7);
  EXPECT_FORMAT("|", "%.0d|", 0);
  EXPECT_FORMAT("  |", "%2.0d|", 0);
  EXPECT_FORMAT("0x00ff", "%#06x", 255);
  EXPECT_FORMAT("0x0ff", "%#.3x", 255);
  EXPECT_FORMAT("   42", "%*d", 5, 42);
  EXPECT_FORMAT("42   |", "%*d|", -5, 42);  // a negative width is the - flag
  EXPECT_FORMAT("00042", "%.*d", 5, 42);
  EXPECT_FORMAT("42", "%.*d", -1, 42);  // a negative precision is none
  EXPECT_FORMAT(" +42", "%+*d", 4, 42);
}

TEST(Format, CharactersAndStrings) {
  EXPECT_FORMAT("x", "%c", 'x');
  EXPECT_FORMAT("  x|x  |", "%3c|%-3c|", 'x', 'x');
  EXPECT_FORMAT("abc", "%s", "abc");
  EXPECT_FORMAT("  abc|abc  |", "%5s|%-5s|", "abc", "abc");
  EXPECT_FORMAT("ab", "%.2s", "abc");
  EXPECT_FORMAT("   ab", "%5.2s", "abc");
  EXPECT_FORMAT("abc", "%.*s", 3, "abcdef");
  EXPECT_FORMAT("  abc", "%05s", "abc");  // no zeros for text
  EXPECT_FORMAT("(null)", "%s", static_cast<const char*>(nullptr));
  EXPECT_FORMAT("100%", "100%%");
  EXPECT_FORMAT("a%", "a%");          // a lone % at the end stays
  EXPECT_FORMAT("%y %5k", "%y %5k");  // unknown conversions are written as they stand
  EXPECT_FORMAT("", "");
}

TEST(Format, ShiftJisBytesPassThrough) {
  // Shift-JIS second bytes in the ASCII range stay as they are: 57h of 集 (8F57h) and 5Ch ('\')
  // of 表 (955Ch).
  const char sjis[] = "Drel> \x96\xE2\x91\xE8\x8F\x57 \x95\x5C %2d.\x82\xAA";
  EXPECT_FORMAT("Drel> \x96\xE2\x91\xE8\x8F\x57 \x95\x5C  3.\x82\xAA", sjis, 3);
  EXPECT_FORMAT("[\x96\xE2\x91\xE8]", "[%s]", "\x96\xE2\x91\xE8");
}

TEST(Format, Pointers) {
  EXPECT_FORMAT("(nil)", "%p", static_cast<void*>(nullptr));
  int x = 0;
  char expected[32];
  std::snprintf(expected, sizeof expected, "0x%llx",
                static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(&x)));
  EXPECT_FORMAT(expected, "%p", static_cast<void*>(&x));
}

TEST(Format, SnprintfBoundsItsBuffer) {
  char buffer[8];
  std::memset(buffer, '#', sizeof buffer);
  EXPECT_EQ(crt::snprintf(buffer, 5, "%s", "abcdefgh"), 8);
  EXPECT_STREQ(buffer, "abcd");
  EXPECT_EQ(buffer[5], '#');
  std::memset(buffer, '#', sizeof buffer);
  EXPECT_EQ(crt::snprintf(buffer, 1, "%d", 12345), 5);
  EXPECT_EQ(buffer[0], '\0');
  EXPECT_EQ(buffer[1], '#');
  EXPECT_EQ(crt::snprintf(nullptr, 0, "%05d", 1), 5);
  char exact[4];
  EXPECT_EQ(crt::snprintf(exact, sizeof exact, "%d", 123), 3);
  EXPECT_STREQ(exact, "123");
  char wide[16];
  EXPECT_EQ(crt::sprintf(wide, "[%-6s]", "ab"), 8);
  EXPECT_STREQ(wide, "[ab    ]");
}

}  // namespace
