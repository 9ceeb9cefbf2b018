/*
 * Converts whole strings through iconv, and single codes by arithmetic on their two bytes.
 */
#include "tests/support/shift_jis.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>

namespace test_support {

namespace {

std::string convert(const std::string& text, const char* to, const char* from) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv_open failed");
  std::string out;
  char* in = const_cast<char*>(text.data());
  size_t in_left = text.size();
  char buffer[256];
  while (in_left > 0) {
    char* o = buffer;
    size_t o_left = sizeof buffer;
    size_t r = iconv(cd, &in, &in_left, &o, &o_left);
    out.append(buffer, static_cast<size_t>(o - buffer));
    // E2BIG means the buffer is full: the loop goes round again with the rest. After another error
    // one input byte is skipped, which keeps the loop moving.
    if (r == static_cast<size_t>(-1) && errno != E2BIG) {
      out.push_back('?');  // a byte that does not convert
      ++in;
      --in_left;
    }
  }
  iconv_close(cd);
  return out;
}

}  // namespace

std::string sjis(const std::string& utf8_text) {
  return convert(utf8_text, "CP932", "UTF-8");
}

std::string utf8(const std::string& sjis_text) {
  return convert(sjis_text, "UTF-8", "CP932");
}

// Two JIS rows share a lead byte: the odd row takes the lower trail bytes, the even one those from
// 9Fh. 3021h gives 889Fh. The jumps in the constants skip lead bytes A0h-DFh and trail byte 7Fh.
std::string jis_to_sjis(int j1, int j2) {
  const int s1 = ((j1 + 1) >> 1) + (j1 <= 0x5E ? 0x70 : 0xB0);
  const int s2 = (j1 & 1) ? j2 + (j2 >= 0x60 ? 0x20 : 0x1F) : j2 + 0x7E;
  return {static_cast<char>(s1), static_cast<char>(s2)};
}

// The inverse: 889Fh gives a = 18h and b = 9Eh, then a = 2Fh + 1 = 30h and b = 40h - 1Fh = 21h.
uint16_t sjis_to_jis(uint8_t lead, uint8_t trail) {
  unsigned a = lead;
  unsigned b = trail;
  if (a >= 0xA0) a -= 0x40;
  a -= 0x70;
  if (b >= 0x80) b -= 1;
  a = 2 * a - 1;
  if (b >= 0x9E) {
    a += 1;
    b -= 0x5E;
  }
  b -= 0x1F;
  return static_cast<uint16_t>(a << 8 | b);
}

}  // namespace test_support
