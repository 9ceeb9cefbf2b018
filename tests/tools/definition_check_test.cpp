// Definition files as the framework reads them: what check_definitions says of each line, the
// repair of a bank's line ends and padding, and the nearest word of a mistyped one.
#include <gtest/gtest.h>

#include "tests/tools/bank_fixture.h"
#include "tools/drel_bank/bank_check.h"
#include "tools/drel_bank/bank_fix.h"
#include "tools/drel_bank/definition_check.h"
#include "tools/drel_bank/definition_source.h"
#include "tools/drel_bank/nearest_word.h"

namespace drel_bank::testing {
namespace {

TEST(DefinitionCheck, SaysWhatTheFrameworkMakesOfEachLine) {
  // A finding about a key stands at column 1 and one about a value where the value begins:
  // BACK_COLOR_G has 12 letters, so its value is at 13. A letter behind the digits adds to them,
  // so "1C" is 1 + 12 = 13. In BACK_COLOR_RED the known key ends before "ED 3", whose E alone
  // gives 14. The first case, with comments, blank lines and known keys, must give no finding.
  struct Case {
    const char* text;                   // the file, CR LF ends
    std::vector<std::string> expected;  // headings
  } cases[] = {
      {"; a comment\r\n\r\n  BACK_COLOR_R 2 ; red\r\nB+\r\nG-\r\nWIN_TITLE x\r\n", {}},
      {"BACK_COLOUR_R 2\r\n",
       {"d.def:1:1: warning: unknown key \"BACK_COLOUR_R\": no program reads it, so the line is "
        "passed over (did you mean BACK_COLOR_R?)"}},
      {"b+\r\n",
       {"d.def:1:1: warning: unknown key \"b+\": no program reads it, so the line is passed over "
        "(did you mean B+?)"}},
      {"# colours\r\n",
       {"d.def:1:1: warning: unknown key \"#\": no program reads it, so the line is passed over "
        "(a comment starts with \";\")"}},
      {"BACK_COLOR_G 99\r\n",
       {"d.def:1:13: warning: BACK_COLOR_G 99 is outside 0 to 15: the program takes it as it is, "
        "and shows another colour than one of the range"}},
      {"LINE_COLOR 8\r\nLINE_COLOR 12\r\n",
       {"d.def:1:11: warning: LINE_COLOR 8 is outside 0 to 7, or 10 to 17 for reversed colours: "
        "the program takes it as it is, and shows another colour than one of the range",
        "d.def:2:1: warning: LINE_COLOR is given again: only its first line (line 1) counts"}},
      {"LINE_COLOR 1C\r\nBACK_COLOR_B\r\nBACK_COLOR_R =3\r\n",
       {"d.def:1:11: warning: the value \"1C\" of LINE_COLOR is read as 13: a number is digits, "
        "perhaps followed by one of A-F (adding 10-15) or + (adding 10)",
        "d.def:2:13: warning: BACK_COLOR_B has no value: the program reads 0",
        "d.def:3:13: warning: the value \"=3\" of BACK_COLOR_R is read as 0: a number is digits, "
        "perhaps followed by one of A-F (adding 10-15) or + (adding 10)"}},
      {"BACK_COLOR_RED 3\r\n",
       {"d.def:1:1: warning: \"BACK_COLOR_RED\" is read as the key BACK_COLOR_R with the value "
        "\"ED 3\", which gives 14"}},
      {"BACK_COLOR_R 40000\r\n",
       {"d.def:1:13: warning: BACK_COLOR_R 40000 is above 32767: the 16-bit number wraps, and the "
        "program uses the default 6 or a number it was not given"}},
      {"B-\r\nB+\r\n", {"d.def:2:1: warning: both B- and B+ are in this file: B+ wins"}},
      {"G+\nG-\n", {"d.def:2:1: warning: both G+ and G- are in this file: G- wins"}},
      {"B+\rG-\r\n",
       {"d.def:1:3: warning: CR without LF: the program reads on to the next LF as one line, so a "
        "key behind this CR is not found"}},
      {"B+\r\n; \xE8\x89\xB2\r\n",
       {"d.def:2:3: warning: the file is UTF-8, not Shift-JIS: its keys work, but its Japanese "
        "reads as garbage on MS-DOS (\"drel-bank build\" writes a UTF-8 source as a Shift-JIS "
        "definition file)"}},
  };
  // Whole lists are compared, so a finding too many or in another order fails as well.
  for (const Case& c : cases) {
    EXPECT_EQ(headings("d.def", check_definitions(c.text)), c.expected) << c.text;
  }
  // Only the first 30720 bytes are read.
  std::string big = "B+\r\n";
  while (big.size() <= definition_bytes_read) big += "; padding of the file\r\n";
  // The loop stops only once the text is longer than the part that is read, so the added G- lies
  // wholly behind it. The padding is made of comments, which cause no findings of their own.
  const std::vector<Diagnostic> beyond = check_definitions(big + "G-\r\n");
  ASSERT_EQ(beyond.size(), 1u);
  EXPECT_EQ(beyond[0].code, "beyond-read-bytes");
}

TEST(DefinitionCheck, TellsADefinitionFileFromABank) {
  // The name alone decides here, whatever the contents. In the next cases the name says nothing,
  // and a line with a known key is needed: a comment by itself is not enough.
  EXPECT_TRUE(looks_like_definitions("ZT.DEF", "anything"));
  EXPECT_TRUE(looks_like_definitions("settings", "; colours\r\nBACK_COLOR_R 2\r\n"));
  EXPECT_FALSE(looks_like_definitions("settings", "; only a comment\r\n"));
  EXPECT_FALSE(looks_like_definitions("bank.txt", base_bank().file()));
}

TEST(DefinitionSource, TheSampleGoesToUtf8AndBackByteForByte) {
  // Read as raw bytes, so that its CR LF ends and Shift-JIS text can be compared exactly at the
  // end.
  const std::string sample = read_file(std::string(DREL_DATA_DIR) + "/ZT.def");
  const DefinitionText source = definitions_to_source(sample);
  ASSERT_TRUE(source.ok);
  // The source form has plain LF ends, and the build has to put each CR back for the bytes to
  // match.
  EXPECT_EQ(source.bytes.find('\r'), std::string::npos);
  EXPECT_NE(source.bytes.find("グラフィック画面の背景色"), std::string::npos);
  const DefinitionText built = build_definitions(source.bytes);
  ASSERT_TRUE(built.ok);
  EXPECT_EQ(built.bytes, sample);
  // What Shift-JIS cannot write stops the build; the built file's findings follow it.
  EXPECT_FALSE(build_definitions("; 😀\n").ok);
  // The findings carry the place in the source: 16 is the first value above the range, at column
  // 13 behind the key and a blank.
  EXPECT_EQ(headings("d.src", build_definitions("BACK_COLOR_R 16\n").diagnostics),
            std::vector<std::string>{"d.src:1:13: warning: BACK_COLOR_R 16 is outside 0 to 15: the "
                                     "program takes it as it is, and shows another colour than "
                                     "one of the range"});
}

TEST(BankFix, LineEndsAndPaddingBecomeWhatTheDrillReads) {
  // Kept whole to show below that a sound bank passes through unchanged.
  const std::string good = base_bank().file();
  FixtureBank bank = base_bank();
  for (std::string& end : bank.ends) end = "\n";
  bank.ends.back() = "";     // no line end at the end
  bank.line(4) = "--";       // a separator written short
  // The text is 4 bytes long and the rest of the 20 are blanks, so the cut loses nothing but
  // padding.
  bank.line(3).resize(20);   // a text line written short
  bank.line(5) += "      ";  // blanks beyond byte 40
  const FixResult fixed = fix_bank(bank.file());
  ASSERT_TRUE(fixed.ok);
  EXPECT_EQ(fixed.lines, 73);
  // All 73 count: 72 lines ended in LF alone and the last had no end.
  EXPECT_EQ(fixed.line_ends, 73);
  EXPECT_EQ(fixed.padded, 2);
  EXPECT_EQ(fixed.trimmed, 1);
  EXPECT_EQ(check_bank(fixed.bank).errors(), 0);
  FixtureBank expected = base_bank();
  expected.line(3) = expected.line(3).substr(0, 20) + std::string(20, ' ');
  EXPECT_EQ(fixed.bank, expected.file());
  // A bank that needs nothing comes back as it was; a line too long to break is refused.
  EXPECT_EQ(fix_bank(good).bank, good);
  FixtureBank longer = base_bank();
  // 40 bytes and 9 more make 49, and the error points at byte 41, the first one over. These are
  // letters, so cutting them would lose text.
  longer.line(3) += "more text";
  EXPECT_EQ(headings("b.txt", fix_bank(longer.file()).diagnostics),
            std::vector<std::string>{"b.txt:3:41: error: line is 49 bytes long: fix cannot choose "
                                     "where to break it (shorten it, or let \"drel-bank build\" "
                                     "wrap the bank's source)"});
}

TEST(NearestWord, SuggestsOnlyWhatIsPlainlyMeant) {
  // auto makes this an initializer_list, whose words live as long as the variable.
  const auto commands = {"check", "build", "source", "show", "new", "list", "package", "fix"};
  // The words that are found differ by a missing letter, two letters swapped, or case alone.
  // "compile" is a real word too far from each command, and "x" is too short to point to one, so
  // both give an empty answer.
  EXPECT_EQ(nearest_word("chek", commands), "check");
  EXPECT_EQ(nearest_word("biuld", commands), "build");
  EXPECT_EQ(nearest_word("CHECK", commands), "check");
  EXPECT_EQ(nearest_word("pakage", commands), "package");
  EXPECT_EQ(nearest_word("compile", commands), "");
  EXPECT_EQ(nearest_word("x", commands), "");
}

}  // namespace
}  // namespace drel_bank::testing
