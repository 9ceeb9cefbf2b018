// Shift-JIS for tests: fixtures written as readable UTF-8 and turned into the CP932 bytes the
// program's literals are compiled to, and the arithmetic between Shift-JIS and the JIS X 0208
// codes that the text screen and the font ROM take.
#pragma once

#include <cstdint>
#include <string>

namespace test_support {

// UTF-8 to Shift-JIS (CP932), as the program's literals are compiled; throws when iconv cannot
// convert at all, and a character without a CP932 form becomes '?'.
std::string sjis(const std::string& utf8_text);
// Shift-JIS (CP932) to UTF-8; bytes that do not convert become '?'.
std::string utf8(const std::string& sjis_text);

// The two Shift-JIS bytes of the JIS X 0208 code (j1, j2), each 21h-7Eh.
std::string jis_to_sjis(int j1, int j2);
// The JIS X 0208 code (j1 << 8 | j2) of a Shift-JIS pair.
uint16_t sjis_to_jis(uint8_t lead, uint8_t trail);

}  // namespace test_support
