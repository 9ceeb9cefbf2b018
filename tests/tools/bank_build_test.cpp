// Building banks from UTF-8 sources, and writing banks back as sources.
#include <gtest/gtest.h>

#include "bank_fixture.h"
#include "tools/drel_bank/bank_build.h"
#include "tools/drel_bank/bank_lines.h"
#include "tools/drel_bank/bank_source.h"

namespace drel_bank::testing {
namespace {

std::string crlf_lines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\r\n";
  return out;
}

// A source of all 24 questions, one variant each, behind the given lines.
std::string complete_source(const std::string& first_lines) {
  // The given lines come first, so the first of them is the title and a fault in them keeps its
  // own line number. The 24 variants behind them keep the missing-question error out of the way.
  std::string source = first_lines;
  for (int q = 1; q <= question_count; ++q) source += format("?Q%02d.1\n本文\n--\n", q);
  return source;
}

// The source mixes CR LF and LF, and the bank has CR LF throughout. The empty source line becomes
// 40 blanks, and the separator with text is filled up with "-" where other lines get blanks.
TEST(BankBuild, PadsLinesConvertsAndEndsThemInCrLf) {
  const BuildResult result =
      build_bank(complete_source("見本 title\r\n"
                                 "コメント: ｶﾀｶﾅ と ～\n"
                                 "?Q01.2 comment\n"
                                 "１つめの本文\n"
                                 "\n"
                                 "-- end of question 1 --\n"));
  ASSERT_TRUE(result.ok) << headings("s.txt", result.diagnostics)[0];
  std::string expected =
      crlf_lines({line40("見本 title"), line40("コメント: ｶﾀｶﾅ と ～"), line40("?Q01.2 comment"),
                  line40("１つめの本文"), std::string(40, ' '), line40("-- end of question 1 --")});
  for (int q = 1; q <= question_count; ++q) {
    expected += crlf_lines({line40(format("?Q%02d.1", q)), line40("本文"), std::string(40, '-')});
  }
  EXPECT_EQ(result.bank, expected);
  // A bank line takes 42 bytes with its CR LF, so the sixth starts at byte 42 * 5 = 210. Its text
  // is 23 bytes long and 17 dashes fill it to 40.
  EXPECT_EQ(result.bank.substr(42 * 5, 42),
            "-- end of question 1 --" + std::string(17, '-') + "\r\n");
  // Every question but 1 has one variant, question 1 has two.
  EXPECT_EQ(result.diagnostics.size(), 23u);
}

TEST(BankBuild, TitleLineIsPaddedWithBlanksEvenWhenItStartsWithDashes) {
  const BuildResult result = build_bank(complete_source("--title\n"));
  ASSERT_TRUE(result.ok);
  EXPECT_EQ(result.bank.substr(0, 42),
            line40("--title").substr(0, 7) + std::string(33, ' ') + "\r\n");
}

struct BuildErrorCase {
  const char* name;
  std::string source;
  std::string expected;  // the first diagnostic
};

class BuildErrorTest : public ::testing::TestWithParam<BuildErrorCase> {};

// Wrapping is turned off so that a line over 40 bytes stays an error. Only the first heading is
// compared, so a source may give further diagnostics.
TEST_P(BuildErrorTest, RefusesTheLineAtItsColumnWithoutWrapping) {
  const BuildResult result = build_bank(GetParam().source, {.wrap = false});
  EXPECT_FALSE(result.ok);
  const auto found = headings("s.txt", result.diagnostics);
  ASSERT_FALSE(found.empty());
  EXPECT_EQ(found[0], GetParam().expected);
}

// Columns count characters of the source, while the limit of 40 counts Shift-JIS bytes. The kanji
// line has 23 characters, 46 bytes: 20 characters fill the line, so the fault is at column 21. In
// SplitAtByte40 the 40th character would take bytes 40 and 41. The emoji follows two characters
// and is at column 3, although those take six bytes in UTF-8. The missing questions are reported
// at the last line.
INSTANTIATE_TEST_SUITE_P(
    Faults, BuildErrorTest,
    ::testing::Values(
        BuildErrorCase{"TooLong", complete_source("T\n" + std::string(41, 'x') + "\n"),
                       "s.txt:2:41: error: line is 41 bytes in Shift-JIS, more than 40: it does "
                       "not fit from here on"},
        BuildErrorCase{"TooLongInKanji",
                       complete_source("T\n問題文が長すぎて一行に収まらない場合の例です。\n"),
                       "s.txt:2:21: error: line is 46 bytes in Shift-JIS, more than 40: it does "
                       "not fit from here on"},
        BuildErrorCase{"SplitAtByte40", complete_source("T\n" + std::string(39, 'x') + "あ\n"),
                       "s.txt:2:40: error: line is 41 bytes in Shift-JIS, more than 40: it does "
                       "not fit from here on (this double-byte character would be split by the "
                       "40th byte)"},
        BuildErrorCase{"Emoji", complete_source("T\n本文😀です\n"),
                       "s.txt:2:3: error: \"😀\" has no Shift-JIS form"},
        BuildErrorCase{"Hangul", complete_source("T\n?Q01.1\n가\n"),
                       "s.txt:3:1: error: \"가\" has no Shift-JIS form"},
        BuildErrorCase{"Tab", complete_source("T\nab\tc\n"),
                       "s.txt:2:3: error: control character 09h cannot stand in a bank line"},
        BuildErrorCase{"InvalidUtf8", complete_source("T\nab\xFF\n"),
                       "s.txt:2:3: error: the source is not valid UTF-8 here"},
        BuildErrorCase{"MissingQuestion", "T\n?Q01.1\ntext\n--\n",
                       "s.txt:4:1: error: questions 2–24 have no variant (every one of the 24 "
                       "questions needs one)"},
        BuildErrorCase{"Empty", "", "s.txt:1:1: error: the source holds no line"}),
    [](const ::testing::TestParamInfo<BuildErrorCase>& info) { return info.param.name; });

TEST(BankBuild, ReportsTheBanksWarningsAtTheSourceLines) {
  // complete_source adds its own ?Q01.1 behind these lines, so question 1 has two variants. The
  // first, with answer 0, gives a warning at its answer digit in column 6, and the build still
  // succeeds.
  const BuildResult result = build_bank(complete_source("T\n?Q01.0\n全角の本文\n--\n"));
  EXPECT_TRUE(result.ok);
  const auto found = headings("s.txt", result.diagnostics);
  ASSERT_FALSE(found.empty());
  EXPECT_EQ(found[0], "s.txt:2:6: warning: answer 0: this variant has no correct answer");
}

TEST(BankSource, BuildOfTheSourceGivesTheSameBytes) {
  // Lines whose padding is easy to lose: a separator with text and blanks, a line that starts
  // with "--" but is no separator, trailing full-width blanks, half-width katakana.
  FixtureBank bank = base_bank();
  bank.line(1) = line40("見本の表題 with blanks");
  bank.line(3) = line40("ｶﾀｶﾅ と ～ と ① と 　");
  // The text takes 12 bytes, its three trailing blanks included, and 28 dashes fill the rest.
  // Those blanks must stay in the source, or the build would put dashes in their place.
  bank.line(4) = sjis("-- 終わり   ") + std::string(28, '-');
  // Byte 40 is a blank, so this is question text. If the source lost that, the build would pad the
  // line with dashes and turn it into a separator.
  bank.line(6) = sjis("--not a separator") + std::string(23, ' ');
  bank.line(7) = line40("--");
  bank.line(9) = line40("");
  const SourceResult source = bank_to_source(bank.file());
  ASSERT_TRUE(source.ok);
  EXPECT_NE(source.source.find("-- 終わり   \n"), std::string::npos);
  // A separator of dashes alone comes back in its short form, which the build fills up again.
  EXPECT_NE(source.source.find("\n--\n"), std::string::npos);
  const BuildResult rebuilt = build_bank(source.source);
  ASSERT_TRUE(rebuilt.ok);
  EXPECT_EQ(rebuilt.bank, bank.file());
}

TEST(BankSource, RefusesCodesThatWouldBuildBackDifferently) {
  // 8790h is code page 932's second code for ≒, which UTF-8 brings back as 81E0h.
  FixtureBank bank = base_bank();
  // Two letters, the two-byte code and 36 blanks make 40 bytes, so the length is right and the
  // code at column 3 is the only fault.
  bank.line(3) = "ab\x87\x90" + std::string(36, ' ');
  const SourceResult source = bank_to_source(bank.file());
  EXPECT_FALSE(source.ok);
  ASSERT_FALSE(source.diagnostics.empty());
  EXPECT_EQ(headings("b.txt", source.diagnostics)[0],
            "b.txt:3:3: error: this character has no UTF-8 form that builds back to the same "
            "bytes (\"≒\" builds as another code)");
}

TEST(BankSource, IbmExtensionCodesComeBackAsTheCodesTheDrillShows) {
  // 髙 as its IBM-extension code FBFCh and as its NEC-selected code EEE0h, ⅰ as FA40h.
  FixtureBank ibm = base_bank();
  // Three double-byte characters and 34 blanks make 40 bytes. 橋 has an ordinary code and stays the
  // same in both banks.
  ibm.line(3) = "\xFB\xFC" + sjis("橋") + "\xFA\x40" + std::string(34, ' ');
  FixtureBank nec = base_bank();
  // ⅰ stands here as EEEFh.
  nec.line(3) = "\xEE\xE0" + sjis("橋") + "\xEE\xEF" + std::string(34, ' ');
  const SourceResult from_ibm = bank_to_source(ibm.file());
  ASSERT_TRUE(from_ibm.ok);
  EXPECT_NE(from_ibm.source.find("\n髙橋ⅰ\n"), std::string::npos);
  // The rebuilt bank equals the NEC one and not the IBM one it came from: these codes are accepted
  // although their bytes change, unlike 8790h, which is refused.
  EXPECT_EQ(build_bank(from_ibm.source).bank, nec.file());
  const SourceResult from_nec = bank_to_source(nec.file());
  ASSERT_TRUE(from_nec.ok);
  // Both banks give one source, so the NEC bank does come back byte for byte when it is built
  // again.
  EXPECT_EQ(from_nec.source, from_ibm.source);
}

TEST(BankSource, RefusesABankTheDrillRefuses) {
  FixtureBank bank = base_bank();
  // The line is now 39 bytes long. The bank check's own error is handed on as the only diagnostic,
  // and no source counts as made.
  bank.line(3).pop_back();
  const SourceResult source = bank_to_source(bank.file());
  EXPECT_FALSE(source.ok);
  EXPECT_EQ(headings("b.txt", source.diagnostics),
            std::vector<std::string>{
                "b.txt:3:40: error: line is 39 bytes long, not 40: it ends at column 39"});
}

}  // namespace
}  // namespace drel_bank::testing
