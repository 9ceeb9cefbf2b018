// The bank check: the index it builds must be the drill's, and every fault and silent problem
// must be found at its line and column.
#include <gtest/gtest.h>

#include <functional>

#include "bank_fixture.h"
#include "tools/drel_bank/bank_check.h"
#include "tools/drel_bank/bank_lines.h"

namespace drel_bank::testing {
namespace {

// The opening that warnings about near-headers share. The ending depends on the place: inside an
// open variant the drill shows the line as question text, elsewhere it passes over it.
const std::string hdr_like =
    "looks like a header but is not one (\"?Q\", two digits, \".\" and the answer at bytes 1 "
    "to 6): ";
// The same for near-separators, with the same two endings.
const std::string sep_like =
    "looks like a separator but is not one (\"--\" at bytes 1 and 2, \"-\" at byte 40): ";

// One fault: make changes a fresh base bank in place, and expected lists the headings in the order
// in which the check reports them.
struct CheckCase {
  const char* name;
  std::function<void(FixtureBank&)> make;
  std::vector<std::string> expected;  // headings, "fewer variants" warnings left out
};

// Recognises the warning by words that its singular and plural forms share. A case that gives
// question 1 a second variant brings one for each question that still has a single variant, which
// would bury the fault under test.
bool fewer_variants_warning(const std::string& heading) {
  return heading.find("its last variant") != std::string::npos;
}

const std::vector<CheckCase>& check_cases() {
  static const std::vector<CheckCase> cases = {
      {"clean", [](FixtureBank&) {}, {}},
      {"line of 39 bytes",
       [](FixtureBank& b) { b.line(3).resize(39); },
       {"t.txt:3:40: error: line is 39 bytes long, not 40: it ends at column 39"}},
      {"line of 41 bytes",
       [](FixtureBank& b) { b.line(3) += " "; },
       {"t.txt:3:41: error: line is 41 bytes long, not 40: it ends at column 41"}},
      {"empty last line",
       [](FixtureBank& b) { b.tail = "\r\n"; },
       {"t.txt:74:1: error: line is empty: a bank line holds 40 bytes"}},
      {"title line too short",
       [](FixtureBank& b) { b.line(1) = "Test"; },
       {"t.txt:1:5: error: line is 4 bytes long, not 40: it ends at column 4"}},
      {"bare LF",
       [](FixtureBank& b) { b.ends[2] = "\n"; },
       {"t.txt:3:41: error: 1 of 73 lines end in LF alone, the first here: the drill counts "
        "lines of 42 bytes with CR LF and reads text from the wrong places (\"drel-bank fix BANK "
        "-o FIXED\" writes them with CR LF)"}},
      {"every line ends in LF: one error for all",
       [](FixtureBank& b) {
         for (size_t i = 1; i < b.ends.size(); ++i) b.ends[i] = "\n";
       },
       {"t.txt:2:41: error: 72 of 73 lines end in LF alone, the first here: the drill counts "
        "lines of 42 bytes with CR LF and reads text from the wrong places (\"drel-bank fix BANK "
        "-o FIXED\" writes them with CR LF)"}},
      {"NUL byte",
       [](FixtureBank& b) { b.line(3)[9] = '\0'; },
       {"t.txt:3:10: error: NUL byte: the drill reads this line as 9 bytes long"}},
      {"question without variants",
       [](FixtureBank& b) { b.erase(20, 3); },
       {"t.txt:70:1: error: question 7 has no variant"}},
      {"more than 32767 lines",
       [](FixtureBank& b) {
         while (b.lines.size() < 32768) b.add("comment");
       },
       {"t.txt:32768:1: error: more than 32767 lines: the drill numbers lines with 16 bits"}},
      {"last line without CR LF", [](FixtureBank& b) { b.ends.back() = ""; }, {}},
      {"Ctrl-Z ends the file", [](FixtureBank& b) { b.tail = "\x1A"; }, {}},
      {"text after Ctrl-Z",
       [](FixtureBank& b) { b.tail = "\x1A?Q01.1"; },
       {"t.txt:74:1: warning: Ctrl-Z (1Ah) ends the text: what follows it is not read"}},
      {"blank and digit read as question 7",
       [](FixtureBank& b) { b.line(20) = line40("?Q 7.3"); },
       {}},
      {"question number 25",
       [](FixtureBank& b) {
         b.add("?Q25.1");
         b.add("text");
         b.add("--");
       },
       {"t.txt:74:3: warning: question number \"25\" is not 1 to 24: the drill ignores this "
        "header and its text"}},
      {"question number of letters",
       [](FixtureBank& b) {
         b.add("?Qab.1", 4);
         b.add("text", 5);
         b.add("--", 6);
       },
       {"t.txt:5:3: warning: question number \"ab\" is not 1 to 24: the drill ignores this "
        "header and its text"}},
      {"answer 5",
       [](FixtureBank& b) { b.line(2) = line40("?Q01.5"); },
       {"t.txt:2:6: warning: answer \"5\" is not 0 to 4: the drill takes it as no correct answer"}},
      {"answer 0",
       [](FixtureBank& b) { b.line(2) = line40("?Q01.0"); },
       {"t.txt:2:6: warning: answer 0: this variant has no correct answer"}},
      {"variant closed by no separator before the next header",
       [](FixtureBank& b) { b.erase(4, 1); },
       {"t.txt:2:1: warning: no separator closes variant 1 of question 1 before the header of "
        "line 4: the drill shows no text for it"}},
      {"variant closed by no separator before the end",
       [](FixtureBank& b) { b.erase(73, 1); },
       {"t.txt:71:1: warning: no separator closes variant 1 of question 24 before the end: the "
        "drill shows no text for it"}},
      {"variant without text lines",
       [](FixtureBank& b) { b.erase(3, 1); },
       {"t.txt:2:1: warning: variant 1 of question 1 has no text lines"}},
      {"more than 17 text lines",
       [](FixtureBank& b) {
         for (int i = 0; i < 18; ++i) b.add("more text", 3);
       },
       {"t.txt:20:1: warning: variant 1 of question 1 has 19 text lines: the drill shows 17, "
        "not this line and the 1 after it"}},
      {"exactly 17 text lines",
       [](FixtureBank& b) {
         // The line of the base bank and 16 more make 17, the most that is shown, so there is no
         // warning.
         for (int i = 0; i < 16; ++i) b.add("more text", 3);
       },
       {}},
      {"a second separator",
       [](FixtureBank& b) {
         b.add("after the separator", 4);
         b.add("--", 5);
       },
       {"t.txt:6:1: warning: a second separator closes variant 1 of question 1 again: lines 3 "
        "to 5, the separator of line 4 among them, become its text"}},
      {"33rd header of a question",
       [](FixtureBank& b) {
         for (int v = 0; v < 32; ++v) {
           b.add("?Q01.2");
           b.add("text");
           b.add("--");
         }
       },
       {"t.txt:167:1: warning: question 1 already has 32 variants: this header, its text and "
        "its separator are ignored"}},
      {"lower-case q",
       [](FixtureBank& b) { b.line(2) = line40("?q01.1"); },
       {"t.txt:2:2: warning: " + hdr_like + "the drill passes over it",
        "t.txt:73:1: error: question 1 has no variant"}},
      {"header without its dot, inside a variant",
       [](FixtureBank& b) {
         b.erase(4, 1);
         b.line(4) = line40("?Q02 1");
       },
       {"t.txt:4:5: warning: " + hdr_like + "the drill shows it as question text",
        "t.txt:72:1: error: question 2 has no variant"}},
      {"separator missing its 40th \"-\"",
       [](FixtureBank& b) { b.line(4).back() = ' '; },
       {"t.txt:2:1: warning: no separator closes variant 1 of question 1 before the header of "
        "line 5: the drill shows no text for it",
        "t.txt:4:40: warning: " + sep_like + "the drill shows it as question text"}},
      {"separator with a blank in front, between variants",
       [](FixtureBank& b) { b.add(" ---------", 4); },
       {"t.txt:5:1: warning: " + sep_like + "the drill passes over it"}},
      {"double-byte character split by the 40th byte",
       [](FixtureBank& b) { b.line(3) = std::string(39, 'x') + "\x82"; },
       {"t.txt:3:40: warning: double-byte character split by the 40th byte: only its first "
        "byte is in the line"}},
      {"unassigned double-byte code",
       [](FixtureBank& b) { b.line(3) = "ab\x85\x40" + std::string(36, ' '); },
       {"t.txt:3:3: warning: bytes 85h 40h are not valid Shift-JIS: the drill draws them as a "
        "blank double-byte character"}},
      {"byte that starts no character",
       [](FixtureBank& b) { b.line(3)[0] = '\xFF'; },
       {"t.txt:3:1: warning: bytes FFh are not valid Shift-JIS"}},
      {"control character",
       [](FixtureBank& b) { b.line(3)[6] = '\t'; },
       {"t.txt:3:7: warning: control character 09h: the screen shows it as a symbol"}},
      {"header on line 1",
       [](FixtureBank& b) { b.line(1) = line40("?Q01.1"); },
       {"t.txt:1:1: warning: line 1 is always the title: this line is not read as a header or "
        "separator"}},
      {"title starting with a blank",
       [](FixtureBank& b) { b.line(1) = line40(" Test"); },
       {"t.txt:1:1: warning: the title is empty: line 1 starts with a blank"}},
  };
  return cases;
}

class CheckCaseTest : public ::testing::TestWithParam<CheckCase> {};

// Compares the whole list, so a diagnostic too many or in another order fails as well as a missing
// one.
TEST_P(CheckCaseTest, ReportsExactlyTheFault) {
  FixtureBank bank = base_bank();
  GetParam().make(bank);
  const CheckResult result = check_bank(bank.file());
  std::vector<std::string> found;
  for (const std::string& h : headings("t.txt", result.diagnostics)) {
    if (!fewer_variants_warning(h)) found.push_back(h);
  }
  EXPECT_EQ(found, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Faults, CheckCaseTest, ::testing::ValuesIn(check_cases()),
                         [](const ::testing::TestParamInfo<CheckCase>& info) {
                           std::string name;
                           // GoogleTest takes only letters, digits and underscores in a
                           // parameter's name, so every other character becomes "_". Two
                           // descriptions must still differ after that, as names have to be
                           // unique. The cast is needed because isalnum is undefined for a
                           // negative char.
                           for (const char* c = info.param.name; *c; ++c) {
                             name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                           }
                           return name;
                         });

TEST(BankCheck, IndexesTheWorkedExampleAsTheDrillDoes) {
  // Question 1 variant 0 at line 2 with five text lines, question 13 at line 9 with one,
  // question 1 variant 1 at line 12 never closed.
  FixtureBank bank;
  bank.add("Sample title");
  bank.add("?Q01.3");
  for (int i = 0; i < 5; ++i) bank.add("text");
  bank.add("--");
  bank.add("?Q13.1");
  bank.add("text");
  bank.add("--");
  bank.add("?Q01.2");
  const CheckResult result = check_bank(bank.file());
  const BankIndex& index = result.index;
  // The title ends at its first blank.
  EXPECT_EQ(index.title, "Sample");
  // The arrays count questions and variants from 0, while lines count from 1: question 13 is entry
  // 12.
  EXPECT_EQ(index.variant_count[0], 2);
  EXPECT_EQ(index.start_line[0][0], 2);
  EXPECT_EQ(index.answer[0][0], 3);
  EXPECT_EQ(index.line_count[0][0], 6);
  EXPECT_EQ(index.variant_count[12], 1);
  EXPECT_EQ(index.start_line[12][0], 9);
  EXPECT_EQ(index.answer[12][0], 1);
  EXPECT_EQ(index.line_count[12][0], 2);
  EXPECT_EQ(index.start_line[0][1], 12);
  EXPECT_EQ(index.answer[0][1], 2);
  // The line count is set by the closing separator. This variant has none, so the count stays 0
  // although the header is indexed.
  EXPECT_EQ(index.line_count[0][1], 0);

  // An answer the grid cannot show is taken as none, as the drill takes it.
  bank.line(2) = line40("?Q01.7");
  EXPECT_EQ(check_bank(bank.file()).index.answer[0][0], 0);
}

TEST(BankCheck, IgnoredHeadersChangeNoEntry) {
  // A 33rd header, and a header of question 0, leave no variant open: the separators after
  // them do not touch the variant before.
  FixtureBank bank = base_bank();
  // Together with the variant of the base bank these make 32, the most a question can have.
  for (int v = 0; v < 31; ++v) {
    bank.add("?Q02.1");
    bank.add("text");
    bank.add("--");
  }
  bank.add("?Q02.4");  // the 33rd of question 2
  bank.add("text");
  bank.add("--");
  bank.add("?Q00.4");
  // Closes nothing, as the header of question 0 opened no variant. If it counted for the last
  // valid one, the line count below would grow.
  bank.add("--");
  const CheckResult result = check_bank(bank.file());
  EXPECT_EQ(result.index.variant_count[1], 32);
  // One text line and its separator. With the answer still 1 and not 4, this shows that the 33rd
  // header did not overwrite the 32nd entry.
  EXPECT_EQ(result.index.line_count[1][31], 2);
  EXPECT_EQ(result.index.answer[1][31], 1);
  // Ignored headers give warnings only, so the bank stays usable.
  EXPECT_EQ(result.errors(), 0);
}

// Question 1 gets three variants, question 5 two, and the others keep one. The warnings come in
// question order, so question 2 is entry 0 and question 5 entry 3.
TEST(BankCheck, NamesQuestionsWithFewerVariants) {
  FixtureBank bank = base_bank();
  bank.add("?Q01.2");
  bank.add("text");
  bank.add("--");
  bank.add("?Q01.2");
  bank.add("text");
  bank.add("--");
  bank.add("?Q05.2");
  bank.add("text");
  bank.add("--");
  const auto found = headings("t.txt", check_bank(bank.file()).diagnostics);
  ASSERT_EQ(found.size(), 23u);  // every question but question 1
  EXPECT_EQ(found[0],
            "t.txt:5:1: warning: question 2 has 1 variant, question 1 has 3: practice sets 2 to "
            "3 show its last variant");
  EXPECT_EQ(found[3],
            "t.txt:14:1: warning: question 5 has 2 variants, question 1 has 3: practice set 3 "
            "shows its last variant");
}

// The missing line is the only error; the 24 questions without a variant are not listed on top of
// it.
TEST(BankCheck, EmptyFileIsOneError) {
  EXPECT_EQ(headings("t.txt", check_bank("").diagnostics),
            std::vector<std::string>{"t.txt:1:1: error: the file holds no line"});
}

TEST(BankCheck, ShowsTheLineInUtf8WithACaret) {
  FixtureBank bank = base_bank();
  // Eleven double-byte characters, 22 bytes, and 20 blanks make 42 bytes, two too many.
  bank.line(3) = sjis("問題の本文がはみ出す行") + std::string(20, ' ');
  const CheckResult result = check_bank(bank.file());
  // Every question has one variant, so no warning about fewer variants joins the error.
  ASSERT_EQ(result.diagnostics.size(), 1u);
  // The caret stands under byte 41, behind 40 blanks. That fits the UTF-8 text above it because a
  // double-byte character is also two columns wide on a terminal: 22 columns of text and 18 blanks
  // come before it.
  EXPECT_EQ(format_diagnostic("t.txt", result.diagnostics[0], Language::english),
            "t.txt:3:41: error: line is 42 bytes long, not 40: it ends at column 42\n"
            "    3 | 問題の本文がはみ出す行" +
                std::string(20, ' ') + "\n      | " + std::string(40, ' ') + "^\n");
  // The Japanese heading has the same place and numbers; only the words change.
  EXPECT_EQ(diagnostic_heading("t.txt", result.diagnostics[0], Language::japanese),
            "t.txt:3:41: エラー: 行の長さが 42 バイトです (40 バイトのはず): 42 桁目で終わってい"
            "ます");
}

}  // namespace
}  // namespace drel_bank::testing

// has_lf_line_end answers without cutting the file what split_bank's lines say.
TEST(BankLines, LfLineEndFoundAsTheLinesHaveIt) {
  // The texts cover an empty file, a lone CR, CR CR LF, a last line without an end, and LF on
  // either side of Ctrl-Z. No answers are written out: the lines of split_bank are the reference,
  // so a change in how it cuts lines must be followed by has_lf_line_end.
  for (const std::string file :
       {"", "a\r\nb\r\n", "a\r\nb\n", "\n", "a\r\n\n", "a\r\n\r\n", "a\rb\r\n", "a\r\n\x1A\n",
        "a\n\x1A", "\r\n", "a", "a\r", "\r\r\n", "ab\r\ncd"}) {
    bool lf = false;
    for (const drel_bank::BankLine& line : drel_bank::split_bank(std::string_view(file)).lines) {
      lf = lf || line.end == drel_bank::LineEnd::lf;
    }
    // PrintToString escapes the control characters, so a failure shows which text it was.
    EXPECT_EQ(drel_bank::has_lf_line_end(file), lf) << testing::PrintToString(file);
  }
}
