// The one rule for outside text: what a terminal is shown, and what JSON carries.
#include "base/charset/visible_text.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

const std::string kMark = "\xEF\xBF\xBD";  // U+FFFD

TEST(VisibleText, ControlsAndEveryFormThatIsNotUtf8BecomeMarks) {
  // A C0 control becomes its picture at U+2400 plus its code: 1Bh gives U+241B. A well-formed C1
  // control, C2 9B, is one character and gives one mark, while malformed input gives one mark for
  // each byte: ED A0 80 gives three.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"plain 日本語 😀", "plain 日本語 😀"},
      {"escape \x1B]0;x\x07", "escape ␛]0;x␇"},
      {"new\nline", "new␊line"},
      {"C1 \xC2\x9B", "C1 " + kMark},
      {"surrogate \xED\xA0\x80", "surrogate " + kMark + kMark + kMark},
      {"overlong slash \xC0\xAF", "overlong slash " + kMark + kMark},
      {"overlong \xE0\x80\xAF", "overlong " + kMark + kMark + kMark},
      {"overlong \xF0\x80\x80\xAF", "overlong " + kMark + kMark + kMark + kMark},
      {"beyond U+10FFFF \xF4\x90\x80\x80", "beyond U+10FFFF " + kMark + kMark + kMark + kMark},
      {"lead F5 \xF5\x80\x80\x80", "lead F5 " + kMark + kMark + kMark + kMark},
      {"stray \x80", "stray " + kMark},
      {"cut \xE3\x81", "cut " + kMark + kMark},
      // The edges that are characters: U+D7FF, U+E000, U+10FFFF, U+0800, U+10000.
      {"\xED\x9F\xBF\xEE\x80\x80\xF4\x8F\xBF\xBF\xE0\xA0\x80\xF0\x90\x80\x80",
       "\xED\x9F\xBF\xEE\x80\x80\xF4\x8F\xBF\xBF\xE0\xA0\x80\xF0\x90\x80\x80"},
  };
  for (const auto& [in, out] : cases) {
    EXPECT_EQ(charset::visible_text(in), out) << in;
    // The result must be valid UTF-8 even for malformed input, so it can be passed on without
    // another check.
    EXPECT_TRUE(charset::is_valid_utf8(charset::visible_text(in))) << in;
  }
}

TEST(VisibleText, WellFormedUtf8AsUnicodeDefinesIt) {
  EXPECT_TRUE(charset::is_valid_utf8("日本語 😀 \xF4\x8F\xBF\xBF"));
  // In order: a surrogate, three overlong forms, a value beyond U+10FFFF, a stray continuation
  // byte and a cut sequence.
  for (const char* bad : {"\xED\xA0\x80", "\xC0\xAF", "\xE0\x80\xAF", "\xF0\x80\x80\xAF",
                          "\xF4\x90\x80\x80", "\x80", "\xE3\x81"}) {
    EXPECT_FALSE(charset::is_valid_utf8(bad)) << bad;
  }
}

TEST(VisibleText, JsonKeepsAValidNameExactAndIsAlwaysUtf8) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"nl\nx.src.txt", "\"nl\\u000ax.src.txt\""},
      {"quote \" and \\", "\"quote \\\" and \\\\\""},
      {"esc \x1B del \x7F", "\"esc \\u001b del \\u007f\""},
      {"漢字.txt", "\"漢字.txt\""},
      {"surrogate \xED\xA0\x80", "\"surrogate " + kMark + kMark + kMark + "\""},
  };
  for (const auto& [in, out] : cases) {
    EXPECT_EQ(charset::json_string(in), out) << in;
    EXPECT_TRUE(charset::is_valid_utf8(charset::json_string(in))) << in;
  }
}

}  // namespace
