// Wrapping of long source lines at build: where lines break, what they keep, and what stays an
// error.
#include <gtest/gtest.h>

#include "bank_fixture.h"
#include "tools/drel_bank/bank_build.h"
#include "tools/drel_bank/bank_lines.h"
#include "tools/drel_bank/shift_jis.h"

namespace drel_bank::testing {
namespace {

// A source with one variant of question 1 holding `text`, and the other 23 questions.
std::string source_with(const std::string& text) {
  std::string source = "T\n?Q01.1\n" + text + "\n--\n";
  // build_bank runs check_bank over the bank it built, and an error there clears ok, so the
  // remaining questions each get a minimal variant.
  for (int q = 2; q <= question_count; ++q) source += format("?Q%02d.1\n本文\n--\n", q);
  return source;
}

// The text lines of question 1 in the built bank, as UTF-8 without their padding.
std::vector<std::string> wrapped_text(const BuildResult& result) {
  std::vector<std::string> lines;
  // A bank line is 40 bytes plus CR LF, 42 in all. The title and the header of question 1 take the
  // first two, so its text starts at byte 84.
  for (size_t at = 2 * 42; at + 42 <= result.bank.size(); at += 42) {
    std::string line = result.bank.substr(at, 40);
    // Separators are padded with "-" to 40 bytes, so two bytes are enough to know one. A wrapped
    // piece that began with "--" would end the loop early here as well.
    if (line.substr(0, 2) == "--") break;
    while (!line.empty() && line.back() == ' ') line.pop_back();
    // Blanks can be stripped before decoding because the second byte of a Shift-JIS character is
    // 40h or higher, never 20h.
    lines.push_back(sjis_line_for_display(line));
  }
  return lines;
}

struct WrapCase {
  const char* name;
  std::string text;
  std::vector<std::string> lines;
};

TEST(LineWrap, BreaksByJapaneseLineBreakingRules) {
  const std::string twenty = "あいうえおかきくけこさしすせそたちつてと";  // 40 bytes
  // 38 bytes, which leaves room for one more double-byte character. With "コーヒー" behind it the コ
  // would still fit, but ー would then start the next line, so コ moves down too.
  const std::string nineteen = "あいうえおかきくけこさしすせそたちつて";
  // The expected lines include the indent of continuations: "(1) " is 4 bytes and gives 4 blanks,
  // "（２）" is 6 bytes and gives 6. A blank at the break is dropped, as before "cable".
  const std::vector<WrapCase> cases = {
      {"fits", "短い行", {"短い行"}},
      {"plain Japanese breaks where full", twenty + "なにぬ", {twenty, "なにぬ"}},
      {"no line starts with 、", twenty + "、なに", {nineteen, "と、なに"}},
      {"no line starts with 。", twenty + "。です", {nineteen, "と。です"}},
      {"no line starts with ー", nineteen + "コーヒー", {nineteen, "コーヒー"}},
      {"no line starts with a small kana", nineteen + "きゃく", {nineteen, "きゃく"}},
      {"no line starts with a closing bracket",
       "あいうえおかきくけこさしすせそたちつ（て）な",
       {"あいうえおかきくけこさしすせそたちつ", "（て）な"}},
      {"no line ends with an opening bracket",
       "あいうえおかきくけこさしすせそたちつ「て」な",
       {"あいうえおかきくけこさしすせそたちつ", "「て」な"}},
      {"ASCII words are not split",
       "あいうえおかきくけこさしすせそた 600V cable",
       {"あいうえおかきくけこさしすせそた 600V", "cable"}},
      {"a word is kept whole after Japanese",
       "あいうえおかきくけこさしすせそたちつ6600V",
       {"あいうえおかきくけこさしすせそたちつ", "6600V"}},
      {"answer lines keep their hanging indent",
       "(1) 電路を開路した後に、検電器具により停電を確認すること。",
       {"(1) 電路を開路した後に、検電器具により停", "    電を確認すること。"}},
      {"full-width answer numbers too",
       "（２）あいうえおかきくけこさしすせそたちつてとな",
       {"（２）あいうえおかきくけこさしすせそたち", "      つてとな"}},
      {"a continuation never reads as a separator",
       "あいうえおかきくけこさしすせそたちつて--X",
       {"あいうえおかきくけこさしすせそたちつ", "て--X"}},
  };
  for (const WrapCase& c : cases) {
    const BuildResult result = build_bank(source_with(c.text));
    // The message is evaluated only when the assertion fails, so [0] does not touch the empty list
    // of a build without findings.
    ASSERT_TRUE(result.ok) << c.name << ": " << headings("s.txt", result.diagnostics)[0];
    EXPECT_EQ(wrapped_text(result), c.lines) << c.name;
  }
}

TEST(LineWrap, StrictBuildRefusesWhatWrappingWouldBreak) {
  const std::string source = source_with("あいうえおかきくけこさしすせそたちつてとなに");
  EXPECT_TRUE(build_bank(source).ok);
  const BuildResult strict = build_bank(source, {.wrap = false});
  EXPECT_FALSE(strict.ok);
  // 22 double-byte characters make 44 bytes; 20 of them fill the line, so the finding stands at
  // column 21.
  EXPECT_EQ(headings("s.txt", strict.diagnostics)[0],
            "s.txt:3:21: error: line is 44 bytes in Shift-JIS, more than 40: it does not fit "
            "from here on");
}

TEST(LineWrap, HeadersTitlesAndSeparatorsAreNeverWrapped) {
  // One overlong line for each kind that wrappable() turns down. source_with ends in a line feed,
  // so the header and the separator appended to it become source lines of their own.
  for (const std::string& source :
       {"T" + std::string(40, 'x') + "\n", source_with("x") + "?Q01.1 " + std::string(40, 'c'),
        source_with("x") + "-- " + std::string(40, 'c')}) {
    const BuildResult result = build_bank(source);
    EXPECT_FALSE(result.ok) << source.substr(0, 20);
  }
}

TEST(LineWrap, MoreThan17LinesAfterWrappingAreStillReported) {
  std::string text;
  // Nine times 20 characters is 360 bytes, exactly nine full bank lines.
  for (int i = 0; i < 9; ++i) text += "あいうえおかきくけこさしすせそたちつてと";
  std::string source = "T\n?Q01.1\n一行目\n" + text + "\n--\n";
  for (int q = 2; q <= question_count; ++q) source += format("?Q%02d.1\n本文\n--\n", q);
  const BuildResult result = build_bank(source);
  ASSERT_TRUE(result.ok);
  // Bank lines 3 (one line) and 4-12 (the nine wrapped ones): 10 text lines; 17 only with more.
  EXPECT_TRUE(result.diagnostics.empty());
  source.insert(source.find("\n--\n"), "\n" + text);
  const BuildResult longer = build_bank(source);
  const auto found = headings("s.txt", longer.diagnostics);
  // Column 141 below follows from the seven full pieces before the reported one: 7 * 20 + 1.
  ASSERT_FALSE(found.empty());
  // The 18th text line is the 8th piece of source line 5: reported at that source line.
  EXPECT_EQ(found[0],
            "s.txt:5:141: warning: variant 1 of question 1 has 19 text lines: the drill shows "
            "17, not this line and the 1 after it");
}

}  // namespace
}  // namespace drel_bank::testing
