// Paper composition with the clock fixed: the variants drawn for the seed minute + second in
// examination mode, the numbered variant (or the last) in practice mode, the mode label, and
// the command line and keys that choose the mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drill/paper.h"
#include "tests/drill/drill_run.h"
#include "tests/drill/fixture_bank.h"
#include "tests/drill/screen_text.h"

namespace drill_test {
namespace {

// Question 1 has 32 variants whose text names them; question q (index i > 0) has (i % 4) + 1
// variants. Variant v has the answer (v % 4) + 1, so after marking an unanswered paper the red
// box of each question tells which of its variants was taken.
int variant_count(int index) {
  return index == 0 ? 32 : (index % 4) + 1;
}

std::string identifying_bank() {
  BankBuilder b("識別");
  for (int i = 0; i < 24; ++i) {
    for (int v = 0; v < variant_count(i); ++v) {
      char text[32];
      std::snprintf(text, sizeof text, "Q%02d V%d", i + 1, v);
      b.variant(i + 1, static_cast<char>('1' + v % 4), {text});
    }
  }
  return b.bytes();
}

struct Fixture {
  TempDir dir;
  Fixture() { dir.write("Drel.txt", identifying_bank()); }
  test_support::RunResult run(DrillOptions o) { return run_drel(dir.path().string(), o); }
};

// The variant of question index i as the marked grid shows it: the column of its red box.
int shown_answer(const machine::DisplaySnapshot& s, int i) {
  const int row = i < 12 ? i + 5 : i - 7;
  const int first = i < 12 ? 52 : 68;
  int found = 0;
  for (int a = 1; a <= 4; ++a) {
    if (cells_text(s, first + 2 * a, row, 1) == "■") {
      EXPECT_EQ(found, 0) << "two boxes on question " << i + 1;
      EXPECT_EQ(attr_at(s, first + 2 * a, row), kAttrRed);
      found = a;
    }
  }
  return found;
}

// Marks the paper at once (f1) and reads back every question's variant.
void expect_variants(const test_support::RunResult& r, const std::vector<int>& expected) {
  ASSERT_EQ(r.status, 3);
  const auto& s = *r.screen;
  char text[16];
  std::snprintf(text, sizeof text, "Q01 V%d", expected[0]);
  EXPECT_EQ(cells_text(s, 2, 6, 40).substr(0, std::string(text).size()), text);
  for (int i = 0; i < 24; ++i) {
    EXPECT_EQ(shown_answer(s, i), expected[i] % 4 + 1) << "question " << i + 1;
  }
}

std::vector<int> examination_variants(unsigned seed) {
  const int r = first_rand(seed);
  std::vector<int> v;
  for (int i = 0; i < 24; ++i) v.push_back(r % variant_count(i));
  return v;
}

std::vector<int> practice_variants(int set) {
  std::vector<int> v;
  for (int i = 0; i < 24; ++i) v.push_back((set < variant_count(i) ? set : variant_count(i)) - 1);
  return v;
}

std::string practice_label(int set) {
  std::string label = sjis("【 練習Ａ 】");
  label[8] = static_cast<char>((static_cast<unsigned char>(label[8]) + set - 1) & 0xFF);
  return label;
}

// The label as compiled: Shift-JIS, the letter's second byte (byte 9) advanced by set - 1 in
// 8-bit arithmetic.
TEST(Paper, ModeLabelBytes) {
  char label[13];
  mode_label(0, label);
  EXPECT_EQ(std::string(label), sjis("【 試  験 】"));
  EXPECT_EQ(std::string(label), "\x81\x79\x20\x8E\x8E\x20\x20\x8C\xB1\x20\x81\x7A");
  mode_label(1, label);
  EXPECT_EQ(std::string(label), "\x81\x79\x20\x97\xFB\x8F\x4B\x82\x60\x20\x81\x7A");
  for (int set : {2, 26, 27, 32, 33, 40, 160, 161, 257}) {
    mode_label(static_cast<int16_t>(set), label);
    SCOPED_TRACE(set);
    EXPECT_EQ(static_cast<unsigned char>(label[8]), (0x60 + set - 1) & 0xFF);
    EXPECT_EQ(std::string(label, 8), sjis("【 練習") + "\x82");
    EXPECT_EQ(std::string(label + 9, 3), sjis(" 】"));
  }
}

TEST(Paper, ExaminationVariantsComeFromTheSeedMinutePlusSecond) {
  Fixture f;
  const std::vector<machine::TimeOfDay> clocks = {
      {10, 20, 30, 0}, {11, 30, 20, 0}, {0, 0, 0, 0}, {23, 59, 59, 0}, {9, 5, 7, 0}};
  for (const auto& clock : clocks) {
    SCOPED_TRACE(std::to_string(clock.minute) + "+" + std::to_string(clock.second));
    DrillOptions o;
    o.clock = clock;
    o.keys = {kKeyF1};
    expect_variants(f.run(o), examination_variants(clock.minute + clock.second));
  }
}

TEST(Paper, FiveVariantsEachGiveOneIndexForAllQuestions) {
  TempDir dir;
  BankBuilder b("T");
  for (int v = 0; v < 5; ++v) {
    for (int q = 1; q <= 24; ++q) {
      char text[16];
      std::snprintf(text, sizeof text, "V%d", v);
      b.variant(q, '1', {text});
    }
  }
  dir.write("Drel.txt", b.bytes());
  const int expected = first_rand(20 + 30) % 5;
  for (int q = 0; q < 24; ++q) {
    DrillOptions o;
    for (int k = 0; k < q; ++k) o.keys.push_back(kKeyDown);
    auto r = run_drel(dir.path().string(), o);
    EXPECT_EQ(cells_text(*r.screen, 2, 6, 2), "V" + std::to_string(expected)) << q + 1;
  }
}

TEST(Paper, PracticeSetsTakeTheirVariantOrTheLast) {
  Fixture f;
  for (int set : {1, 3, 26, 27, 32, 33, 40}) {
    SCOPED_TRACE(set);
    DrillOptions o;
    o.args = {"/Q" + std::to_string(set)};
    o.keys = {kKeyF1};
    expect_variants(f.run(o), practice_variants(set));
  }
}

TEST(Paper, ModeLabelAdvancesTheFullWidthLetter) {
  Fixture f;
  struct Case {
    std::string arg;
    std::string label;  // Shift-JIS as the cells read back
  };
  std::string set32 = practice_label(1).substr(0, 7) + " \x7F" + sjis(" 】");
  const std::vector<Case> cases = {
      {"/Q0", sjis("【 試  験 】")},
      {"/Q1", sjis("【 練習Ａ 】")},
      {"/Q3", sjis("【 練習Ｃ 】")},
      {"/Q26", sjis("【 練習Ｚ 】")},
      {"/Q27", practice_label(27)},  // 827Ah, unassigned
      {"/Q33", practice_label(33)},  // 8280h
      {"/Q40", practice_label(40)},  // 8287h
      // 827Fh is no Shift-JIS pair: the letter's first cell stays blank, 7Fh takes the second.
      {"/Q32", set32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arg);
    DrillOptions o;
    o.args = {c.arg};
    auto r = f.run(o);
    EXPECT_EQ(cells_sjis(*r.screen, 16, 1, 12), c.label);
    EXPECT_TRUE(attr_run(*r.screen, 16, 1, 12, kAttrGreen));
  }
  EXPECT_EQ(static_cast<unsigned char>(practice_label(1)[8]), 0x60);
  EXPECT_EQ(static_cast<unsigned char>(practice_label(26)[8]), 0x79);
}

TEST(Paper, PracticeKeysWrapAndComposeANewPaper) {
  Fixture f;
  struct Case {
    std::vector<std::string> args;
    uint16_t key;
    int set;  // 0 examination
  };
  const std::vector<Case> cases = {
      {{}, kKeyF7, 1},      {{"/Q32"}, kKeyF7, 1}, {{"/Q1"}, kKeyF8, 1},
      {{}, kKeyF8, 1},      {{"/Q40"}, kKeyF7, 1}, {{"/Q40"}, kKeyF8, 39},
      {{"/Q5"}, kKeyF6, 0}, {{"/Q5"}, kKeyF7, 6},  {{"/Q5"}, kKeyF8, 4},
  };
  for (const Case& c : cases) {
    DrillOptions o;
    o.args = c.args;
    o.keys = {kKey2, c.key, kKeyF1};
    auto r = f.run(o);
    SCOPED_TRACE(::testing::Message()
                 << (c.args.empty() ? "" : c.args[0]) << " key " << std::hex << c.key);
    EXPECT_EQ(cells_sjis(*r.screen, 16, 1, 12),
              c.set == 0 ? sjis("【 試  験 】") : practice_label(c.set));
    // Only the red correct boxes stand: the answer given before the key went with the old paper.
    expect_variants(r, c.set == 0 ? examination_variants(50) : practice_variants(c.set));
  }
}

TEST(Paper, LeftmostQWinsAndNoNumberMeansExamination) {
  Fixture f;
  struct Case {
    std::vector<std::string> args;
    std::string label;
  };
  const std::vector<Case> cases = {
      {{"/q3", "/Q5"}, sjis("【 練習Ｃ 】")},
      {{"-q2", "/G"}, sjis("【 練習Ｂ 】")},
      {{"/Qx"}, sjis("【 試  験 】")},
      {{"/Q"}, sjis("【 試  験 】")},
      {{"Q3"}, sjis("【 試  験 】")},
      {{"/Q 4"}, sjis("【 試  験 】")},  // two arguments: "/Q" and "4"
      // Left to us: a negative number is examination mode.
      {{"/Q-3"}, sjis("【 試  験 】")},
      {{"/Q-3", "/Q7"}, sjis("【 試  験 】")},
      {{"/Q65537"}, sjis("【 練習Ａ 】")},  // atoi of a 16-bit int wraps to 1
  };
  for (const Case& c : cases) {
    DrillOptions o;
    o.args = c.args;
    auto r = f.run(o);
    EXPECT_EQ(cells_sjis(*r.screen, 16, 1, 12), c.label) << c.args[0];
  }
}

TEST(Paper, NegativeSetNeverBecomesAVariantIndex) {
  Fixture f;
  for (const char* arg : {"/Q-1", "/Q-32768", "/Q32768"}) {
    DrillOptions o;
    o.args = {arg};
    o.keys = {kKeyF1};
    SCOPED_TRACE(arg);
    expect_variants(f.run(o), examination_variants(50));
  }
}

}  // namespace
}  // namespace drill_test
