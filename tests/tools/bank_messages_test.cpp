// What drel-bank tells an author: characters that change on the way to Shift-JIS, summaries of
// missing questions and of findings by kind, JSON for editors, and text from files made safe
// for a terminal.
#include <gtest/gtest.h>

#include <set>

#include "bank_fixture.h"
#include "tools/drel_bank/bank_build.h"
#include "tools/drel_bank/bank_check.h"
#include "tools/drel_bank/bank_lines.h"
#include "tools/drel_bank/visible_text.h"

namespace drel_bank::testing {
namespace {

// The caller supplies the title and question 1, and questions 2 to 24 are added here in their
// shortest form. A test then sees only the findings its own lines cause, with no missing-question
// error among them.
std::string complete_source(const std::string& first_lines) {
  std::string source = first_lines;
  for (int q = 2; q <= question_count; ++q) source += format("?Q%02d.1\n本文\n--\n", q);
  return source;
}

struct RoundTripCase {
  const char* written;
  const char* expected;  // the warning's heading
};

// Column 3 in each heading counts characters, not bytes: 本文 comes before the character under test
// and takes 6 bytes in UTF-8, 4 in Shift-JIS.
TEST(BankMessages, CharactersThatComeBackAsOthersAreWarnedAtTheirPlace) {
  const std::vector<RoundTripCase> cases = {
      {"〜",
       "s.txt:3:3: warning: \"〜\" (U+301C) becomes Shift-JIS 8160h, which reads back as "
       "\"～\" (U+FF5E)"},
      {"−",
       "s.txt:3:3: warning: \"−\" (U+2212) becomes Shift-JIS 817Ch, which reads back as "
       "\"－\" (U+FF0D)"},
      {"‖",
       "s.txt:3:3: warning: \"‖\" (U+2016) becomes Shift-JIS 8161h, which reads back as "
       "\"∥\" (U+2225)"},
      {"—",
       "s.txt:3:3: warning: \"—\" (U+2014) becomes Shift-JIS 815Ch, which reads back as "
       "\"―\" (U+2015)"},
      {"¢",
       "s.txt:3:3: warning: \"¢\" (U+00A2) becomes Shift-JIS 8191h, which reads back as "
       "\"￠\" (U+FFE0)"},
  };
  for (const RoundTripCase& c : cases) {
    const BuildResult result =
        build_bank(complete_source(std::string("T\n?Q01.1\n本文") + c.written + "です\n--\n"));
    // The change is only a warning, so the build must still succeed.
    EXPECT_TRUE(result.ok) << c.written;
    EXPECT_EQ(headings("s.txt", result.diagnostics), std::vector<std::string>{c.expected});
  }
  // What comes back as written is not reported.
  EXPECT_TRUE(build_bank(complete_source("T\n?Q01.1\n～－∥―￠①\n--\n")).diagnostics.empty());
}

TEST(BankMessages, MissingQuestionsAreOneError) {
  struct Case {
    std::vector<int> kept;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {{1, 2, 3},
       "t.txt:10:1: error: questions 4–24 have no variant (every one of the 24 "
       "questions needs one)"},
      {{1, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23},
       "t.txt:64:1: error: questions 2, 4, 24 have no variant (every one of the 24 "
       "questions needs one)"},
      {{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24},
       "t.txt:70:1: error: question 1 has no variant"},
  };
  for (const Case& c : cases) {
    FixtureBank bank;
    bank.add("Test");
    for (int q : c.kept) {
      bank.add(format("?Q%02d.1", q));
      bank.add("本文");
      bank.add("--");
    }
    const auto found = headings("t.txt", check_bank(bank.file()).diagnostics);
    // ASSERT stops the test here, since found[0] below needs an element.
    ASSERT_EQ(found.size(), 1u) << c.expected;
    EXPECT_EQ(found[0], c.expected);
  }
}

TEST(BankMessages, FindingsAreCountedByKind) {
  FixtureBank bank = base_bank();
  bank.line(2) = line40("?Q01.0");
  bank.line(5) = line40("?Q02.0");
  // Drops one padding blank, which leaves 39 bytes and gives the line-length error.
  bank.line(9).pop_back();
  const CheckResult result = check_bank(bank.file());
  // Errors come first although their line is the last of the three, and the two equal warnings
  // share one count.
  EXPECT_EQ(count_by_kind(result.diagnostics, Language::english),
            "errors: 1 line-length; warnings: 2 answer-zero");
  EXPECT_EQ(count_by_kind(result.diagnostics, Language::japanese),
            "エラー: line-length 1 件; 警告: answer-zero 2 件");
  EXPECT_EQ(count_by_kind({}, Language::english), "");
}

TEST(BankMessages, JsonHoldsEveryFieldAndEscapesWhatItMust) {
  FixtureBank bank = base_bank();
  bank.line(2) = line40("?Q01.0");
  const CheckResult result = check_bank(bank.file());
  // Column 6 is the answer digit behind the five characters "?Q01.". The quotes in the file name
  // must come out escaped.
  EXPECT_EQ(diagnostics_json({{"dir/\"b\".txt", result.diagnostics}}, Language::english),
            "[\n  {\"file\": \"dir/\\\"b\\\".txt\", \"line\": 2, \"column\": 6, \"severity\": "
            "\"warning\", \"code\": \"answer-zero\", \"message\": \"answer 0: this variant has no "
            "correct answer\"}\n]\n");
  // A file without findings adds no object, so the array stays empty.
  EXPECT_EQ(diagnostics_json({{"b.txt", {}}}, Language::english), "[]\n");
}

TEST(BankMessages, EveryFindingHasACodeAndBothLanguages) {
  FixtureBank bank = base_bank();
  bank.line(2) = line40("?Q01.7");
  // The literal is split after \x01 because a hex escape would otherwise take the letters a and b
  // as further digits. 9 bytes and 31 blanks make a full 40, so the length itself causes no
  // finding.
  bank.line(3) =
      "\x01"
      "ab\xFB\xFC\xF0\x40\x85\x40" +
      std::string(31, ' ');
  bank.erase(5, 6);
  std::vector<Diagnostic> all = check_bank(bank.file()).diagnostics;
  // These go through build_bank instead, for the findings that belong to sources: bad characters,
  // a line of 45 letters, a UTF-8 sequence cut short, a Shift-JIS bank given as a source, and an
  // empty file.
  for (const std::string& source :
       {"T\n\x7F 〜 髙\n" + std::string(45, 'x') + "\n", std::string("T\n?Q01.1\n\xE3\x80\n"),
        "\x82\xA0" + std::string(38, ' ') + "\r\n", std::string(),
        complete_source("T\n?Q01.1\nx\n--\n")}) {
    const BuildResult built = build_bank(source);
    all.insert(all.end(), built.diagnostics.begin(), built.diagnostics.end());
  }
  std::set<std::string> codes;
  for (const Diagnostic& d : all) {
    EXPECT_FALSE(d.code.empty()) << d.message.en;
    EXPECT_FALSE(d.message.ja.empty()) << d.code;
    // Equal texts would mean that a message was never translated.
    EXPECT_NE(d.message.ja, d.message.en) << d.code;
    codes.insert(d.code);
  }
  // The cases above reach these kinds at least.
  for (const char* code :
       {"answer-out-of-range", "control-character", "ibm-extension", "single-byte-pair", "no-glyph",
        "missing-question", "control-in-source", "round-trip", "line-too-long", "invalid-utf8",
        "wrong-file", "empty-source"}) {
    EXPECT_TRUE(codes.count(code)) << code;
  }
}

TEST(BankMessages, TextFromFilesReachesTheTerminalWithoutControls) {
  // ASCII controls become their visible control pictures, while a C1 control or a byte that is not
  // valid UTF-8 becomes U+FFFD. The cut sequence has two bytes left and gives two of them. The C1
  // literals are split because the digit 2 would otherwise join the hex escape.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"plain 日本語", "plain 日本語"},
      {"tab\there", "tab␉here"},
      {"escape \x1B[2J", "escape ␛[2J"},
      {"delete \x7F", "delete ␡"},
      {"C1 \xC2\x9B"
       "2J",
       "C1 \xEF\xBF\xBD"
       "2J"},
      {"stray \xFF byte", "stray \xEF\xBF\xBD byte"},
      {"cut \xE3\x81", "cut \xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(visible_text(in), out);

  // A source line with an escape sequence and a C1 control: the excerpt shows neither.
  const BuildResult built = build_bank("T\nab\x1B[31m\xC2\x85\n");
  ASSERT_FALSE(built.diagnostics.empty());
  // The first finding is enough, because its printed form quotes the source line with both
  // controls.
  const std::string printed = format_diagnostic("s.txt", built.diagnostics[0], Language::english);
  EXPECT_EQ(printed.find('\x1B'), std::string::npos) << printed;
  EXPECT_EQ(printed.find("\xC2\x85"), std::string::npos) << printed;
  EXPECT_NE(printed.find("ab␛[31m"), std::string::npos) << printed;
}

}  // namespace
}  // namespace drel_bank::testing
