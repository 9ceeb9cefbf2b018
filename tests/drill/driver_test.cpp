// The driver: command-line options, the bank's messages on the emulated screen with the key
// waits they need, exit statuses, and a question that cannot be shown.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "drill/bank_path.h"
#include "drill/driver.h"
#include "drill/question_bank.h"
#include "drill/text_file_slots.h"
#include "framework/definitions.h"
#include "framework/settings.h"
#include "framework/startup.h"
#include "tests/drill/drill_run.h"
#include "tests/drill/fixture_bank.h"
#include "tests/drill/screen_text.h"

namespace drill_test {
namespace {

const char kCannotOpen[] = "Drel> 問題集テキストが読めないよぉ(;_;)";
const char kLength[] = "Drel> 問題集テキストの行の長さが違うよぉ(;_;) 39";

// The bank path holds 81 characters: a longer one is cut to them and marked, so that the bank
// is refused rather than the cut path opened.
TEST(Driver, BankPathIsBoundedTo81Characters) {
  struct Case {
    std::string dir;
    std::string path;
    bool too_long;
  };
  const std::vector<Case> cases = {
      {"A:\\", "A:\\Drel.txt", false},
      {"", "Drel.txt", false},
      {std::string(73, 'd'), std::string(73, 'd') + "Drel.txt", false},
      {std::string(74, 'd'), std::string(74, 'd') + "Drel.tx", true},
      {std::string(80, 'd'), std::string(80, 'd') + "D", true},
  };
  for (const Case& c : cases) {
    std::snprintf(framework_settings.program_dir, sizeof framework_settings.program_dir, "%s",
                  c.dir.c_str());
    set_default_bank_path();
    EXPECT_EQ(std::string(bank_path), c.path);
    EXPECT_EQ(bank_path_too_long != 0, c.too_long) << c.dir.size();
  }
  set_bank_path(std::string(81, 'p').c_str());
  EXPECT_EQ(bank_path_too_long, 0);
  set_bank_path(std::string(200, 'p').c_str());
  EXPECT_EQ(bank_path_too_long, 1);
  EXPECT_EQ(std::string(bank_path), std::string(81, 'p'));
  framework_settings.program_dir[0] = '\0';
}

TEST(Driver, DefaultBankIsDrelTxtInTheProgramsDirectory) {
  TempDir dir;
  dir.write("Drel.txt", BankBuilder("既定の問題集").every_question().bytes());
  DrillOptions o;
  auto waiting = run_drel(dir.path().string(), o);
  EXPECT_EQ(waiting.status, 3);
  EXPECT_EQ(cells_text(*waiting.screen, 41, 2, 11), "A:\\Drel.txt");
  EXPECT_TRUE(attr_run(*waiting.screen, 41, 2, 11, kAttrCyan));
  EXPECT_EQ(cells_text(*waiting.screen, 2, 2, 12), "既定の問題集");
  EXPECT_EQ(cells_sjis(*waiting.screen, 16, 1, 12), sjis("【 試  験 】"));
  o.keys = {kKeyEsc};
  auto quit = run_drel(dir.path().string(), o);
  EXPECT_EQ(quit.status, 0);
  EXPECT_EQ(quit.console.find("Drel>"), std::string::npos);
}

TEST(Driver, FOptionNamesTheBankRelativeToTheCurrentDirectory) {
  TempDir program, current;
  current.write("mybank.txt", BankBuilder("私の問題集").every_question().bytes());
  DrillOptions o;
  o.current_dir = current.path().string();
  o.args = {"-Fmybank.txt", "/q2", "/G"};
  auto r = run_drel(program.path().string(), o);
  ASSERT_EQ(r.status, 3) << utf8(r.console);
  EXPECT_EQ(cells_text(*r.screen, 41, 2, 10), "mybank.txt");
  EXPECT_EQ(cells_text(*r.screen, 2, 2, 10), "私の問題集");
  EXPECT_EQ(cells_sjis(*r.screen, 16, 1, 12), sjis("【 練習Ｂ 】"));
  // The leftmost /F wins.
  o.args = {"/fmybank.txt", "/FDrel.txt"};
  EXPECT_EQ(run_drel(program.path().string(), o).status, 3);
}

TEST(Driver, BankThatCannotBeOpenedEndsWithStatusOneAfterAKey) {
  TempDir dir;
  struct Case {
    std::vector<std::string> args;
    std::string file;
  };
  // Left to us: a /F path longer than 81 characters is refused as a file that cannot be opened,
  // naming the first 81 characters, rather than opening the cut path.
  const std::string long_name = std::string(79, 'd') + "\\bank.txt";
  const std::vector<Case> cases = {
      {{}, "A:\\Drel.txt"},
      {{"/F"}, ""},
      {{"/Fnowhere.txt"}, "nowhere.txt"},
      {{"/F" + long_name}, long_name.substr(0, 81)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    DrillOptions o;
    o.args = c.args;
    auto waiting = run_drel(dir.path().string(), o);
    EXPECT_EQ(waiting.status, 3);
    const auto& s = *waiting.screen;
    const int row = find_row(s, kCannotOpen);
    ASSERT_NE(row, 0);
    EXPECT_EQ(cells_text(s, 1, row + 1, 11 + static_cast<int>(c.file.size())),
              "      file:" + c.file);
    EXPECT_EQ(utf8(console_text(waiting.console))
                      .find(std::string(kCannotOpen) + "\n      file:" + c.file + "\n") !=
                  std::string::npos,
              true);
    o.keys = {kKeySpace};
    auto done = run_drel(dir.path().string(), o);
    EXPECT_EQ(done.status, 1);
    EXPECT_EQ(done.keys_left, 0);
  }
}

TEST(Driver, LengthFaultNeedsTwoKeys) {
  TempDir dir;
  BankBuilder b("T");
  b.variant(1, '1');
  std::string bytes =
      b.bytes() + std::string(39, 'x') + "\r\n" + BankBuilder().every_question().bytes();
  dir.write("Drel.txt", bytes);
  DrillOptions o;
  auto first = run_drel(dir.path().string(), o);
  EXPECT_EQ(first.status, 3);
  EXPECT_NE(find_row(*first.screen, kLength), 0);
  EXPECT_EQ(find_row(*first.screen, "Drel> 問題集テキストの問 2.が抜けてるよん。"), 0);
  o.keys = {kKeySpace};
  auto second = run_drel(dir.path().string(), o);
  EXPECT_EQ(second.status, 3);
  const auto& s = *second.screen;
  const int row = find_row(s, kLength);
  ASSERT_NE(row, 0);
  // The 23 missing questions follow, one line each; the screen scrolls as the console does.
  EXPECT_NE(find_row(s, "Drel> 問題集テキストの問24.が抜けてるよん。"), 0);
  o.keys = {kKeySpace, kKeySpace};
  auto done = run_drel(dir.path().string(), o);
  EXPECT_EQ(done.status, 1);
  EXPECT_EQ(done.keys_left, 0);
}

TEST(Driver, EveryBankMessageReachesTheScreenInShiftJis) {
  TempDir dir;
  struct Case {
    std::string bytes;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"", "Drel> 問題集テキストにデータがないよぉ(;_;)"},
      {std::string(41, 'T') + "\r\n", "Drel> 問題集テキストの行の長さが違うよぉ(;_;)"},
      {BankBuilder().variant(2, '1').bytes(), "Drel> 問題集テキストの問 1.が抜けてるよん。"},
      {BankBuilder().variant(2, '1').bytes(), "Drel> 問題集テキストの問 3.が抜けてるよん。"},
  };
  for (const Case& c : cases) {
    dir.write("Drel.txt", c.bytes);
    DrillOptions o;
    auto r = run_drel(dir.path().string(), o);
    SCOPED_TRACE(c.message);
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(find_row(*r.screen, c.message), 0);
    EXPECT_NE(console_text(r.console).find(sjis(c.message + "\n")), std::string::npos);
    o.keys = {kKeyEsc};
    EXPECT_EQ(run_drel(dir.path().string(), o).status, 1);
  }
}

// The bank file positions (int 21h AX = 4200h, CX:DX) that a run asked for, in order.
std::vector<long> bank_seeks(const std::string& trace) {
  std::vector<long> offsets;
  size_t at = 0;
  while ((at = trace.find("int 21 AX=4200 ", at)) != std::string::npos) {
    const size_t cx = trace.find("CX=", at), dx = trace.find("DX=", at);
    offsets.push_back(std::stol(trace.substr(cx + 3, 4), nullptr, 16) * 65536 +
                      std::stol(trace.substr(dx + 3, 4), nullptr, 16));
    at = dx;
  }
  return offsets;
}

// Every key leads through the question display again, so the question is read from the file
// afresh even when the key changed nothing; a new paper starts again at question 1.
TEST(Driver, EveryKeyReadsTheQuestionAgain) {
  TempDir dir;
  dir.write("Drel.txt", BankBuilder().every_question().bytes());
  DrillOptions o;
  o.trace = true;
  o.keys = {kKeyKp1, kKeyF3, kKey1, kKeyDown, kKeyHelp, kKeyF9};
  auto r = run_drel(dir.path().string(), o);
  EXPECT_EQ(r.status, 3);
  // Question n's header stands on line 3n - 1; its text begins on the line after it.
  const long q1 = 2 * 42, q2 = 5 * 42;
  EXPECT_EQ(bank_seeks(r.trace), (std::vector<long>{q1, q1, q1, q1, q2, q2, q1}));
}

size_t count_of(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The definition file in the program's directory is read before the sheet is drawn: G- gives
// text frames, LINE_COLOR 12 makes them red and reversed over their whole rectangle (the cells
// no text covers keep it), and B+ answers each key of the answer entry with one click.
TEST(Driver, DefinitionFileShapesTheSheetAndTheKeys) {
  TempDir dir;
  dir.write("Drel.txt", BankBuilder().every_question().bytes());
  DrillOptions o;
  o.trace = true;
  o.keys = {kKey1, kKeyDown};
  auto plain = run_drel(dir.path().string(), o);
  EXPECT_EQ(count_of(plain.trace, "out 37 "), 0u);
  dir.write("ZT.def", "G-\r\nLINE_COLOR 12\r\nB+\r\n");
  auto r = run_drel(dir.path().string(), o);
  EXPECT_EQ(r.status, 3);
  const auto& s = *r.screen;
  EXPECT_EQ(code_at(s, 1, 3), 0x98);
  const uint8_t red_reversed = 0x45;
  EXPECT_EQ(attr_at(s, 1, 3), red_reversed);
  EXPECT_EQ(attr_at(s, 43, 10), red_reversed);  // inside the question area's frame
  EXPECT_EQ(attr_at(s, 79, 10), red_reversed);  // inside the answer grid's frame
  EXPECT_EQ(attr_at(s, 80, 1), red_reversed);   // the title bar
  EXPECT_EQ(attr_at(s, 2, 6), kAttrWhite);      // the question's text, cleared and drawn
  EXPECT_EQ(count_of(r.trace, "out 37 06"), 2u);
  EXPECT_EQ(count_of(r.trace, "out 37 07"), 2u);
  for (int n = 0; n < 4; ++n) {
    for (uint8_t byte : r.screen->plane[0][n]) ASSERT_EQ(byte, 0);
  }
}

// The program's routines and the framework keep state between calls; a second run in the same
// process starts from nothing as the first did: a run cut off while waiting (its break keys
// still hooked, a definition file's settings in force) leaves nothing behind for the next.
TEST(Driver, SecondRunInTheSameProcessBehavesAsTheFirst) {
  TempDir dir;
  dir.write("Drel.txt", BankBuilder().every_question().bytes());
  DrillOptions o;
  o.trace = true;
  o.keys = {kKey1, kKeyDown};
  auto first = run_drel(dir.path().string(), o);
  ASSERT_NE(first.trace.find("int 21 AX=2523"), std::string::npos);
  dir.write("ZT.def", "G-\r\nLINE_COLOR 12\r\nB+\r\n");
  run_drel(dir.path().string(), o);
  std::filesystem::remove(dir.path() / "ZT.def");
  auto again = run_drel(dir.path().string(), o);
  EXPECT_EQ(again.status, first.status);
  EXPECT_EQ(again.trace, first.trace);
  EXPECT_EQ(again.screen->text_code, first.screen->text_code);
}

// The drill loop with the bank file taken away after indexing: every sheet fails to show its
// first question.
int drill_without_bank(int argc, char** argv) {
  framework_start(static_cast<int16_t>(argc), argv);
  release_definitions();
  init_text_files();
  set_default_bank_path();
  if (load_question_bank() != 0) return 9;
  close_text_file(kBankSlot);
  const int16_t result = run_drill();
  close_all_text_files();
  framework_stop();
  return result;
}

// Left to us: a question that cannot be shown is tried on kShowAttempts new sheets; then the
// message can be read until a key, and the run ends with status 1.
TEST(Driver, QuestionThatCannotBeShownEndsTheRun) {
  TempDir dir;
  dir.write("Drel.txt", BankBuilder().every_question().bytes());
  test_support::RunOptions options;
  options.config.program_dir = dir.path().string();
  auto waiting = test_support::run_program(drill_without_bank, options);
  EXPECT_EQ(waiting.status, 3);
  std::string seek = "Seek error 'A:\\Drel.txt' in 2.\n";
  std::string expected;
  for (int i = 0; i < kShowAttempts; ++i) expected += seek;
  const std::string console = console_text(waiting.console);
  const size_t first = console.find("Seek");
  ASSERT_NE(first, std::string::npos);
  EXPECT_EQ(console.substr(first), expected);
  EXPECT_NE(find_row(*waiting.screen, "Seek error 'A:\\Drel.txt' in 2."), 0);
  options.keys = {kKeySpace};
  auto done = test_support::run_program(drill_without_bank, options);
  EXPECT_EQ(done.status, 1);
}

}  // namespace
}  // namespace drill_test
