// Breaking a source line that does not fit a bank line into several, by the rules of Japanese
// typesetting: no line starts with a closing bracket, 、。・ー, a small kana or other marks
// that close a phrase; no line ends with an opening bracket; a word in ASCII letters is never
// split. A line that starts with an answer number such as "(1) " keeps its text aligned after
// the number on every following line.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace drel_bank {

// One character of a source line: its bank bytes, its UTF-8 form and its column in the source.
struct WrapUnit {
  std::string code;
  std::string utf8;
  int column = 0;
};

struct WrappedLine {
  std::string bytes;                // at most `width` bytes, not padded
  std::vector<int> column_of_byte;  // source column of each byte (an indent takes the next one)
};

struct WrapResult {
  std::vector<WrappedLine> lines;
  int forced_column = 0;  // source column of a break that no rule allows (0 when none)
};

// The characters in lines of at most `width` bytes. A continuation never starts with "--" or
// "?Q" unless it is indented, so that it cannot read as a separator or a header; blanks at a
// break are dropped. When no place on a line allows a break (a long ASCII word), the line is
// broken where it is full and forced_column names the place.
WrapResult wrap_line(const std::vector<WrapUnit>& units, size_t width);

}  // namespace drel_bank
