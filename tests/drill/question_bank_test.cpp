// Indexing the question bank through the text-file slots and the C runtime's text-mode streams:
// what the index holds for each kind of line, and the faults that are reported.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drill/bank_path.h"
#include "drill/question_bank.h"
#include "drill/text_file_slots.h"
#include "machine/key_codes.h"
#include "tests/drill/fixture_bank.h"
#include "tests/support/program_runner.h"

namespace drill_test {
namespace {

// What one run of load() leaves behind, copied out so that the results of several loads can be
// compared within one test. The tests expect status 0 for a bank that is accepted, 1 for one that
// is refused, and 3 for a run that still wants a key when the scripted keys are used up.
struct Loaded {
  int status = 0;
  std::string console;  // UTF-8
  // The bytes before conversion, so that a test can check the encoding itself as well as the
  // wording.
  std::string console_sjis;
  QuestionBank bank{};
  int keys_left = 0;
};

// Loads the bytes as A:\Drel.txt, the way the driver does, without the screen framework.
Loaded load(const std::string& bytes, std::vector<uint16_t> keys = {}) {
  TempDir dir;
  dir.write("Drel.txt", bytes);
  test_support::RunOptions options;
  options.config.program_dir = dir.path().string();
  options.keys = std::move(keys);
  // The index is a global that outlives a run, so it is cleared here: what a test finds in it then
  // comes from this run alone.
  question_bank = QuestionBank{};
  auto result = test_support::run_program(
      [](int, char**) {
        init_text_files();
        set_bank_path("A:\\Drel.txt");
        const int status = load_question_bank();
        close_all_text_files();
        return status;
      },
      std::move(options));
  Loaded loaded;
  loaded.status = result.status;
  loaded.console_sjis = console_text(result.console);
  loaded.console = utf8(loaded.console_sjis);
  loaded.bank = question_bank;
  loaded.keys_left = result.keys_left;
  return loaded;
}

// Builds the report expected when questions first to 24 all lack a variant, one line each in
// rising order. %2d pads to two columns, so question 4 prints with a blank before it;
// missing_from(4) gives 21 lines.
std::string missing_from(int first) {
  std::string s;
  for (int q = first; q <= 24; ++q) {
    char text[96];
    std::snprintf(text, sizeof text, "Drel> 問題集テキストの問%2d.が抜けてるよん。\n", q);
    s += text;
  }
  return s;
}

// A variant's line count is its separator's line minus its header's line, so it covers the text
// and the separator: question 1 runs from 2 to 8 and gives 6, question 13 runs from 9 to 11 and
// gives 2. every_question supplies the remaining questions, without which the status would be 1.
TEST(QuestionBank, WorkedExampleIsIndexedByLineNumber) {
  BankBuilder b("例題");
  b.variant(1, '3', {"a", "b", "c", "d", "e"});  // lines 2 to 8
  b.variant(13, '1', {"x"});                     // lines 9 to 11
  b.variant(1, '2', {"y"}, false);               // line 12, never closed
  b.every_question();
  Loaded r = load(b.bytes());
  EXPECT_EQ(r.status, 0) << r.console;
  EXPECT_EQ(r.console, "");
  EXPECT_STREQ(r.bank.title, sjis("例題").c_str());
  EXPECT_EQ(r.bank.variant_count[0], 3);
  EXPECT_EQ(r.bank.start_line[0][0], 2);
  EXPECT_EQ(r.bank.answer[0][0], 3);
  EXPECT_EQ(r.bank.line_count[0][0], 6);
  EXPECT_EQ(r.bank.start_line[12][0], 9);
  EXPECT_EQ(r.bank.answer[12][0], 1);
  EXPECT_EQ(r.bank.line_count[12][0], 2);
  EXPECT_EQ(r.bank.start_line[0][1], 12);
  EXPECT_EQ(r.bank.answer[0][1], 2);
  EXPECT_EQ(r.bank.line_count[0][1], 0);  // the next header came first
  EXPECT_EQ(r.bank.start_line[0][2], 14);
}

// Title lines are filled with blanks to 40 bytes, so the blank that ends "ABCDE" is padding. Forty
// X leave no blank at all and the title must hold the whole line; a blank in first place gives an
// empty title.
TEST(QuestionBank, TitleIsCutAtTheFirstBlank) {
  struct Case {
    std::string line;
    std::string title;
  };
  const std::vector<Case> cases = {
      {"ABCDE", "ABCDE"},
      {std::string(40, 'X'), std::string(40, 'X')},
      {" leading blank", ""},
      {"法規 工学", sjis("法規")},
  };
  for (const Case& c : cases) {
    BankBuilder b(c.line);
    b.every_question();
    Loaded r = load(b.bytes());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(std::string(r.bank.title), c.title) << c.line;
  }
}

// Each case: lines after the title, then one variant of every question (which follows them, so
// the variant under test is variant 0 of its question and the rest are variant 1).
struct IndexCase {
  const char* name;
  std::vector<std::string> lines;
  int question;  // 1 to 24
  int variants;  // variant_count of that question, counting its every_question variant
  int start_line, answer, line_count;  // of variant 0
};

// A separator counts only while a variant is open, and a later one replaces the count of an
// earlier one: with the header on 2 and separators on 4 and 6, the count ends at 4. A line that
// fails the header test, such as "?Q05,1", is text and leaves the variant open. A proper header
// with a number out of range ends the open variant without starting another, so the separators
// after it set no count.
TEST(QuestionBank, LinesAreRecognisedByTheirBytes) {
  const std::string sep = separator();
  const std::vector<IndexCase> cases = {
      {"header and separator", {header(5, '4'), "t1", "t2", sep}, 5, 2, 2, 4, 3},
      {"lower-case q is text", {header(5, '4'), "?q06.1", sep}, 5, 2, 2, 4, 2},
      {"blank and 7 read as 7", {"?Q 7.2", "t", sep}, 7, 2, 2, 2, 2},
      {"two separators: the second counts", {header(3, '1'), "t", sep, "t", sep}, 3, 2, 2, 1, 4},
      {"separator before any header", {sep, header(2, '2'), sep}, 2, 2, 3, 2, 1},
      {"no separator before the next header",
       {header(9, '3'), "t", header(9, '1'), sep},
       9,
       3,
       2,
       3,
       0},
      {"answer 0: no correct answer", {header(4, '0'), sep}, 4, 2, 2, 0, 1},
      {"byte 40 must be -", {header(4, '1'), "--" + std::string(38, ' '), sep}, 4, 2, 2, 1, 2},
      {"byte 5 must be .", {header(4, '1'), "?Q05,1", sep}, 4, 2, 2, 1, 2},
      // Left to us: an answer outside 0 to 4 is taken as no correct answer.
      {"answer 5 taken as none", {header(8, '5'), sep}, 8, 2, 2, 0, 1},
      {"answer / taken as none", {header(8, '/'), sep}, 8, 2, 2, 0, 1},
      // Left to us: a number outside 1 to 24 is passed over and closes nothing.
      {"question 00 changes nothing", {header(6, '2'), "t", "?Q00.1", sep}, 6, 2, 2, 2, 0},
      {"question 25 changes nothing", {header(6, '2'), "?Q25.1", "t", sep}, 6, 2, 2, 2, 0},
      {"question -3 changes nothing", {header(6, '2'), "?Q-3.1", sep, sep}, 6, 2, 2, 2, 0},
      {"question AB changes nothing", {header(6, '2'), "?QAB.1", sep}, 6, 2, 2, 2, 0},
  };
  for (const IndexCase& c : cases) {
    BankBuilder b("T");
    for (const std::string& l : c.lines) b.line(l);
    b.every_question();
    Loaded r = load(b.bytes());
    SCOPED_TRACE(c.name);
    ASSERT_EQ(r.status, 0) << r.console;
    // The index arrays count questions from 0, the case table and the bank text from 1.
    const int q = c.question - 1;
    EXPECT_EQ(r.bank.variant_count[q], c.variants);
    EXPECT_EQ(r.bank.start_line[q][0], c.start_line);
    EXPECT_EQ(r.bank.answer[q][0], c.answer);
    EXPECT_EQ(r.bank.line_count[q][0], c.line_count);
    // Nothing else was indexed for any other question than its every_question variant.
    for (int other = 0; other < 24; ++other) {
      if (other == q) continue;
      // Were "?Q05,1" taken for a header, for example, question 5 would show 2 here.
      EXPECT_EQ(r.bank.variant_count[other], 1) << "question " << other + 1;
    }
  }
}

TEST(QuestionBank, HeadersBeyondThe32ndOfAQuestionChangeNothing) {
  BankBuilder b("T");
  for (int v = 0; v < 32; ++v) b.variant(2, '1' + (v % 4), {"t"});
  b.line(header(2, '3')).line("t").line("t").line(separator());  // the 33rd
  b.line(separator());
  b.every_question();
  Loaded r = load(b.bytes());
  ASSERT_EQ(r.status, 0) << r.console;
  // every_question adds yet another header for question 2, which must be passed over as well.
  EXPECT_EQ(r.bank.variant_count[1], 32);
  EXPECT_EQ(r.bank.start_line[1][31], 2 + 31 * 3);
  EXPECT_EQ(r.bank.line_count[1][31], 2);
  EXPECT_EQ(r.bank.answer[1][31], 4);
}

TEST(QuestionBank, LineEndsAndEndOfText) {
  BankBuilder b("T");
  b.every_question();
  const std::string full = b.bytes();
  // Drops the final CR LF only: the last line keeps its 40 bytes and must still count as a full
  // line.
  const std::string no_last_crlf = full.substr(0, full.size() - 2);
  // In text mode Ctrl-Z ends the input. If reading went on, the 26 bytes after it would be
  // reported as a line of the wrong length.
  const std::string ctrl_z = full + "\x1A" + "garbage that is never read";
  EXPECT_EQ(load(full).status, 0);
  Loaded last = load(no_last_crlf);
  EXPECT_EQ(last.status, 0) << last.console;
  // The cut line is the separator of question 24, so a count of 2 shows that it was recognised
  // without its line end.
  EXPECT_EQ(last.bank.line_count[23][0], 2);
  Loaded z = load(ctrl_z);
  EXPECT_EQ(z.status, 0) << z.console;
  EXPECT_EQ(z.console, "");
}

// No keys are supplied, so status 1 rather than 3 shows that these faults end the run without
// waiting. The title's length message also lacks the number that later lines get.
TEST(QuestionBank, FaultsBeforeIndexingAreReportedAtOnce) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"empty file", "", "Drel> 問題集テキストにデータがないよぉ(;_;)\n"},
      {"Ctrl-Z first", "\x1A" + BankBuilder().every_question().bytes(),
       "Drel> 問題集テキストにデータがないよぉ(;_;)\n"},
      {"title of 39 bytes", std::string(39, 'T') + "\r\n",
       "Drel> 問題集テキストの行の長さが違うよぉ(;_;)\n"},
      {"title of 41 bytes", std::string(41, 'T') + "\r\n",
       "Drel> 問題集テキストの行の長さが違うよぉ(;_;)\n"},
  };
  for (const Case& c : cases) {
    Loaded r = load(c.bytes);
    SCOPED_TRACE(c.name);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.console, c.message);
    // Compares the raw bytes too, since two different encodings could convert to the same UTF-8
    // text.
    EXPECT_EQ(r.console_sjis, sjis(c.message));
  }
}

// Sets up its own run because load() writes a Drel.txt, while this test needs an empty program
// folder. The message must repeat the path as it was given to set_bank_path.
TEST(QuestionBank, OpenFailureNamesTheFile) {
  TempDir dir;
  test_support::RunOptions options;
  options.config.program_dir = dir.path().string();
  auto result = test_support::run_program(
      [](int, char**) {
        init_text_files();
        set_bank_path("A:\\NOBANK.TXT");
        return static_cast<int>(load_question_bank());
      },
      std::move(options));
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(utf8(console_text(result.console)),
            "Drel> 問題集テキストが読めないよぉ(;_;)\n      file:A:\\NOBANK.TXT\n");
}

TEST(QuestionBank, WrongLengthStopsIndexingAndWaitsForAKey) {
  struct Case {
    const char* name;
    std::string bad_line;  // with its line end
    int length;
  };
  const std::vector<Case> cases = {
      {"39 bytes", std::string(39, 'x') + "\r\n", 39},
      {"41 bytes", std::string(41, 'x') + "\r\n", 41},
      {"60 bytes", std::string(60, 'x') + "\r\n", 41},
      {"empty line", "\r\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BankBuilder b("T");
    for (int q = 1; q <= 3; ++q) b.variant(q, '1', {"t"});
    // A complete bank follows the bad line. Questions 4 to 24 are still expected as missing, which
    // proves that nothing after the fault is indexed.
    const std::string bytes = b.bytes() + c.bad_line + BankBuilder().every_question().bytes();
    char length[128];
    std::snprintf(length, sizeof length, "Drel> 問題集テキストの行の長さが違うよぉ(;_;) %d\n",
                  c.length);
    // Without a key the run waits after the length message, before the missing questions.
    Loaded waiting = load(bytes);
    EXPECT_EQ(waiting.status, 3);
    EXPECT_EQ(waiting.console, length);
    // One key releases the wait. The check for missing questions then runs on what was indexed so
    // far, and keys_left of 0 shows that the key was consumed.
    Loaded done = load(bytes, {kKeySpace});
    EXPECT_EQ(done.status, 1);
    EXPECT_EQ(done.keys_left, 0);
    EXPECT_EQ(done.console, length + missing_from(4));
  }
}

// A CR LF after the last full line starts one more line, of length 0, and that is a fault. The
// index is already complete, so no missing question is listed, yet the status is still 1.
TEST(QuestionBank, AnEmptyLastLineHasLengthZero) {
  const std::string bytes = BankBuilder().every_question().bytes() + "\r\n";
  const std::string message = "Drel> 問題集テキストの行の長さが違うよぉ(;_;) 0\n";
  Loaded waiting = load(bytes);
  EXPECT_EQ(waiting.status, 3);
  EXPECT_EQ(waiting.console, message);
  Loaded done = load(bytes, {kKeySpace});
  EXPECT_EQ(done.status, 1);
  EXPECT_EQ(done.console, message);
}

// Both gaps must appear in one run, so the check may not stop at the first. It needs no key,
// unlike a length fault.
TEST(QuestionBank, EveryQuestionWithoutAVariantIsListed) {
  BankBuilder b("T");
  b.variant(1, '1').variant(3, '1');
  for (int q = 5; q <= 24; ++q) b.variant(q, '2');
  Loaded r = load(b.bytes());
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.console,
            "Drel> 問題集テキストの問 2.が抜けてるよん。\n"
            "Drel> 問題集テキストの問 4.が抜けてるよん。\n");
}

// Left to us: line numbers are 16-bit, so a bank of more than 32767 lines is refused (after a
// key, as a length fault is) instead of being indexed with wrapped numbers.
TEST(QuestionBank, MoreThan32767LinesAreRefused) {
  BankBuilder b("T");
  b.every_question();
  while (b.lines() < 32767) b.line("comment");
  // Exactly 32767 lines, the largest signed 16-bit value, must still load.
  Loaded largest = load(b.bytes());
  EXPECT_EQ(largest.status, 0) << largest.console;
  b.line(header(1, '2'));  // line 32768 would be a header
  Loaded too_long = load(b.bytes(), {kKeySpace});
  EXPECT_EQ(too_long.status, 1);
  EXPECT_EQ(too_long.keys_left, 0);
  EXPECT_EQ(too_long.console, "Drel> 問題集テキストの行が多すぎるよぉ(;_;)\n");
  EXPECT_EQ(too_long.bank.variant_count[0], 1);
}

TEST(QuestionBank, AHeaderOnTheLastLineIsIndexed) {
  BankBuilder b("T");
  b.every_question();
  while (b.lines() < 32766) b.line("comment");
  b.line(header(1, '2'));
  Loaded r = load(b.bytes());
  EXPECT_EQ(r.status, 0) << r.console;
  EXPECT_EQ(r.bank.variant_count[0], 2);
  EXPECT_EQ(r.bank.start_line[0][1], 32767);
  EXPECT_EQ(r.bank.line_count[0][1], 0);
}

}  // namespace
}  // namespace drill_test
