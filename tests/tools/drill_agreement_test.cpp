// drel-bank's rules against the drill itself: the real drel binary, headless, must refuse
// exactly the banks in which the check finds errors, and show the sample bank as shipped.
#include <gtest/gtest.h>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "bank_fixture.h"
#include "tests/support/drel_binary.h"
#include "tests/support/temp_folder.h"
#include "tools/drel_bank/bank_build.h"
#include "tools/drel_bank/bank_check.h"
#include "tools/drel_bank/shift_jis.h"

namespace drel_bank::testing {
namespace {

struct DrillRun {
  int status = -1;
  std::string output;
};

// Runs drel headless with the bank as Drel.txt of drive A: (and a ZT.def there when one is
// given), the keys and the program's argument (none when empty).
DrillRun run_drill(const std::string& bank, const std::string& keys, const std::string& arg,
                   const std::string& definitions = "") {
  test_support::TempFolder drive_a;
  drive_a.write("Drel.txt", bank);
  if (!definitions.empty()) drive_a.write("ZT.def", definitions);
  std::vector<std::string> args = {"--frontend=headless", "--clock=10:20:30",
                                   "--program-dir=" + drive_a.path().string(), "--keys=" + keys};
  if (!arg.empty()) args.push_back(arg);
  const test_support::DrelRun run = test_support::run_drel(args);
  return {run.status, run.out};
}

struct AgreementCase {
  const char* name;
  std::function<void(FixtureBank&)> make;
};

TEST(DrillAgreement, TheDrillRefusesExactlyTheBanksWithErrors) {
  const std::vector<AgreementCase> cases = {
      {"clean", [](FixtureBank&) {}},
      {"39 bytes", [](FixtureBank& b) { b.line(5).pop_back(); }},
      {"41 bytes", [](FixtureBank& b) { b.line(5) += "x"; }},
      {"short title", [](FixtureBank& b) { b.line(1) = "T"; }},
      {"NUL byte", [](FixtureBank& b) { b.line(3)[4] = '\0'; }},
      {"missing question", [](FixtureBank& b) { b.erase(5, 3); }},
      {"empty last line", [](FixtureBank& b) { b.tail = "\r\n"; }},
      {"answer 0 and 5",
       [](FixtureBank& b) {
         b.line(2) = line40("?Q01.0");
         b.line(5) = line40("?Q02.5");
       }},
      {"question 25 and lower-case q",
       [](FixtureBank& b) {
         b.add("?Q25.1");
         b.add("?q01.1");
         b.add("--");
       }},
      {"unclosed variant", [](FixtureBank& b) { b.erase(4, 1); }},
      {"split character", [](FixtureBank& b) { b.line(3) = std::string(39, 'x') + "\x82"; }},
      {"last line without CR LF and a Ctrl-Z",
       [](FixtureBank& b) {
         b.ends.back() = "";
         b.tail = "\x1A";
       }},
  };
  for (const AgreementCase& c : cases) {
    FixtureBank bank = base_bank();
    c.make(bank);
    const bool refused_by_check = check_bank(bank.file()).errors() > 0;
    // A refusing drill waits for up to two keys before it ends; an accepting one quits on ESC.
    const DrillRun run = run_drill(bank.file(), "space,space,esc", "");
    EXPECT_EQ(run.status, refused_by_check ? 1 : 0) << c.name;
  }
}

// The code word the drill shows behind 39 cells of "x" (the 40th byte of such a line), read
// from the dump's code grid; empty when no such row is shown.
std::string code_behind_39_x(const std::string& dump) {
  const size_t codes = dump.find("--- codes");
  std::string xs;
  for (int i = 0; i < 39; ++i) xs += "0078 ";
  const size_t at = dump.find(xs, codes);
  if (codes == std::string::npos || at == std::string::npos) return "";
  return dump.substr(at + xs.size(), 4);
}

// A lead byte as the 40th byte of a line: drel-bank warns that a double-byte character is split
// exactly when the drill takes the byte as the first half of one; a byte the drill shows as a
// character of its own (F0h to FCh) is no split character.
TEST(DrillAgreement, SplitCharacterAtThe40thByteAsTheDrillShowsIt) {
  for (const unsigned char byte : {0x82, 0x9F, 0xE0, 0xEF, 0xF0, 0xF5, 0xFC}) {
    FixtureBank bank = base_bank();
    bank.line(3) = std::string(39, 'x') + static_cast<char>(byte);
    bool split_warned = false;
    for (const Diagnostic& d : check_bank(bank.file()).diagnostics) {
      if (d.message.en.find("split") != std::string::npos) split_warned = true;
    }
    const DrillRun run = run_drill(bank.file(), "dump,esc", "");
    EXPECT_EQ(run.status, 0) << std::hex << int{byte};
    char single[5];
    std::snprintf(single, sizeof single, "%04X", byte);
    const std::string shown = code_behind_39_x(run.output);
    ASSERT_FALSE(shown.empty()) << std::hex << int{byte};
    EXPECT_EQ(split_warned, shown != single) << std::hex << int{byte} << ": drill shows " << shown;
  }
}

TEST(DrillAgreement, TheSampleBankRunsAsShowBySet) {
  const std::string bank = read_file(std::string(DREL_DATA_DIR) + "/Drel.txt");
  const DrillRun run = run_drill(bank, "dump,down,dump,esc", "/Q3");
  EXPECT_EQ(run.status, 0);
  const CheckResult checked = check_bank(bank);
  EXPECT_NE(run.output.find(sjis_line_for_display(checked.index.title)), std::string::npos);
  // Practice set Ｃ: the third variant of questions 1 and 2, as drel-bank show picks it.
  EXPECT_NE(run.output.find("【 練習Ｃ 】"), std::string::npos);
  EXPECT_NE(run.output.find("開路した電路に、電力ケーブルや電力用"), std::string::npos);
  EXPECT_NE(run.output.find("作業を終えて短絡接地器具を取り外すとき"), std::string::npos);
}

TEST(DrillAgreement, RemovingASemicolonOfTheSampleDefinitionsTakesEffect) {
  const std::string bank = read_file(std::string(DREL_DATA_DIR) + "/Drel.txt");
  const std::string definitions = read_file(std::string(DREL_DATA_DIR) + "/ZT.def");
  const std::string frame = "┌──";  // the text-mode frame of the question area
  // As shipped nothing is in effect: graphics draw the frames.
  const DrillRun shipped = run_drill(bank, "dump,esc", "", definitions);
  EXPECT_EQ(shipped.status, 0);
  EXPECT_EQ(shipped.output.find(frame), std::string::npos);
  std::string text_only = definitions;
  const size_t at = text_only.find("\r\n;G- ");
  ASSERT_NE(at, std::string::npos);
  text_only.erase(at + 2, 1);
  const DrillRun changed = run_drill(bank, "dump,esc", "", text_only);
  EXPECT_EQ(changed.status, 0);
  EXPECT_NE(changed.output.find(frame), std::string::npos);
}

struct ScreenCase {
  const char* name;
  std::string code;       // Shift-JIS bytes of the character in the bank
  const char* finding;    // the code of check's warning, "" for none
  std::string on_screen;  // what the drill's screen shows for it, as the dump writes it
};

TEST(DrillAgreement, CheckFlagsExactlyTheCharactersTheScreenDoesNotShowAsMeant) {
  const std::vector<ScreenCase> cases = {
      {"JIS kanji", "\x8D\x82", "", "高"},
      {"NEC row 13", "\x87\x40", "", "①"},
      {"NEC-selected IBM code", "\xEE\xE0", "", "髙"},
      // The IBM code of the same character: the drill's lead bytes end at EFh.
      {"IBM extension", "\xFB\xFC", "ibm-extension", " \\"},
      {"IBM extension, small numeral", "\xFA\x40", "ibm-extension", " @"},
      {"user-defined code", "\xF0\x40", "single-byte-pair", "╳@"},
      {"code of an empty row", "\x85\x40", "no-glyph", "\xEF\xBF\xBD"},
  };
  for (const ScreenCase& c : cases) {
    FixtureBank bank = base_bank();
    bank.line(3) = "ab" + c.code + "yz" + std::string(36 - c.code.size(), ' ');
    const CheckResult checked = check_bank(bank.file());
    std::vector<std::string> codes;
    for (const Diagnostic& d : checked.diagnostics) codes.push_back(d.code);
    EXPECT_EQ(codes,
              c.finding[0] ? std::vector<std::string>{c.finding} : std::vector<std::string>{})
        << c.name;
    const DrillRun run = run_drill(bank.file(), "dump,esc", "/Q1");
    // The first text line of the question is row 6 of the screen, from column 1.
    EXPECT_EQ(dump_row(run.output, 5).substr(0, 5 + c.on_screen.size()), " ab" + c.on_screen + "yz")
        << c.name;
  }
}

TEST(DrillAgreement, BuildWritesTheCodeThatTheScreenShows) {
  std::string source = "T\n?Q01.1\n髙橋さんとⅰの纊\n--\n";
  for (int q = 2; q <= question_count; ++q) source += format("?Q%02d.1\n本文\n--\n", q);
  const BuildResult built = build_bank(source);
  ASSERT_TRUE(built.ok);
  std::vector<std::string> found;
  for (const Diagnostic& d : built.diagnostics) {
    found.push_back(format("%d:%d %s", d.line, d.column, d.code.c_str()));
  }
  EXPECT_EQ(found, (std::vector<std::string>{"3:1 ibm-extension", "3:6 ibm-extension",
                                             "3:8 ibm-extension"}));
  EXPECT_EQ(built.bank.substr(2 * 42, 16),
            "\xEE\xE0" + sjis("橋さんと") + "\xEE\xEF" + sjis("の") + "\xED\x40");
  EXPECT_EQ(check_bank(built.bank).diagnostics.size(), 0u);
  const DrillRun run = run_drill(built.bank, "dump,esc", "/Q1");
  EXPECT_EQ(dump_row(run.output, 5).substr(0, 1 + std::string("髙橋さんとⅰの纊").size()),
            " 髙橋さんとⅰの纊");
}

}  // namespace
}  // namespace drel_bank::testing
