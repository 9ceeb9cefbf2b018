// The keys of the answer entry, by KeyCode, and marking: what the answer grid, the counts and
// the verdict show afterwards, on the code and attribute grids of the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/drill/drill_run.h"
#include "tests/drill/fixture_bank.h"
#include "tests/drill/screen_text.h"

namespace drill_test {
namespace {

// One variant per question, every correct answer 1.
struct Fixture {
  TempDir dir;
  Fixture() { dir.write("Drel.txt", BankBuilder().every_question('1').bytes()); }
  test_support::RunResult run(std::vector<uint16_t> keys, std::vector<std::string> args = {}) {
    DrillOptions o;
    o.keys = std::move(keys);
    o.args = std::move(args);
    return run_drel(dir.path().string(), o);
  }
};

int grid_row(int q) {
  return q < 12 ? q + 5 : q - 7;
}
int entry_column(int q) {
  return q < 12 ? 48 : 64;
}
int box_column(int q, int a) {
  return (q < 12 ? 52 : 68) + 2 * a;
}

// The four boxes of question index q as "□" and "■".
std::string boxes(const machine::DisplaySnapshot& s, int q) {
  return cells_text(s, box_column(q, 1), grid_row(q), 8);
}

uint8_t box_attr(const machine::DisplaySnapshot& s, int q, int a) {
  return attr_at(s, box_column(q, a), grid_row(q));
}

// The entry of question index q is highlighted (yellow).
bool highlighted(const machine::DisplaySnapshot& s, int q) {
  return attr_at(s, entry_column(q), grid_row(q)) == kAttrYellow;
}

std::vector<uint16_t> repeat(std::vector<uint16_t> keys, int times) {
  std::vector<uint16_t> out;
  for (int i = 0; i < times; ++i) out.insert(out.end(), keys.begin(), keys.end());
  return out;
}

std::vector<uint16_t> join(std::initializer_list<std::vector<uint16_t>> parts) {
  std::vector<uint16_t> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

TEST(AnswerEntry, QuitKeysEndWithStatusZero) {
  Fixture f;
  for (uint16_t k : {kKeyEsc, kKeyShiftQ, kKeyQ, kKeyF10}) {
    auto r = f.run({k});
    EXPECT_EQ(r.status, 0) << std::hex << k;
    EXPECT_EQ(r.keys_left, 0);
  }
}

TEST(AnswerEntry, AnswerKeysChooseAndClear) {
  Fixture f;
  struct Case {
    std::vector<uint16_t> keys;
    std::string boxes;
  };
  const std::vector<Case> cases = {
      {{}, "□□□□"},
      {{kKey1}, "■□□□"},
      {{kKey2}, "□■□□"},
      {{kKey3}, "□□■□"},
      {{kKey4}, "□□□■"},
      {{kKey3, kKey0}, "□□□□"},
      {{kKey4, kKey2}, "□■□□"},
      {{kKeyRight}, "■□□□"},
      {repeat({kKeyRight}, 4), "□□□■"},
      {repeat({kKeyRight}, 5), "□□□■"},
      {{kKey1, kKeyLeft}, "□□□□"},
      {{kKeyLeft}, "□□□□"},
      {{kKey4, kKeyLeft, kKeyLeft}, "□■□□"},
  };
  for (const Case& c : cases) {
    auto r = f.run(c.keys);
    ASSERT_EQ(r.status, 3);
    const auto& s = *r.screen;
    EXPECT_EQ(boxes(s, 0), c.boxes) << "after " << c.keys.size() << " keys";
    // Highlighted: the entry and its chosen box in yellow.
    EXPECT_TRUE(attr_run(s, 48, 5, 14, kAttrYellow));
  }
}

TEST(AnswerEntry, MovingWrapsAtBothEnds) {
  Fixture f;
  struct Case {
    std::vector<uint16_t> keys;
    int question;  // index
  };
  const std::vector<Case> cases = {
      {{kKeyUp}, 23},          {{kKeyShiftB}, 23},        {{kKeyB}, 23},
      {{kKeyDown}, 1},         {{kKeyShiftN}, 1},         {{kKeyN}, 1},
      {{kKeyUp, kKeyDown}, 0}, {{kKeyUp, kKeyShiftN}, 0}, {repeat({kKeyDown}, 12), 12},
  };
  for (const Case& c : cases) {
    auto r = f.run(c.keys);
    const auto& s = *r.screen;
    SCOPED_TRACE(c.question);
    for (int q = 0; q < 24; ++q) EXPECT_EQ(highlighted(s, q), q == c.question) << q;
    char label[32];
    std::snprintf(label, sizeof label, "【 問%2d 】 ", c.question + 1);
    EXPECT_EQ(cells_text(s, 2, 4, 11), label);
    char text[16];
    std::snprintf(text, sizeof text, "Q%02d V0", c.question + 1);
    EXPECT_EQ(cells_text(s, 2, 6, 6), text);
  }
}

TEST(AnswerEntry, AnAnswerMovesWithItsQuestion) {
  Fixture f;
  auto r = f.run({kKey3, kKeyDown, kKey2});
  const auto& s = *r.screen;
  EXPECT_EQ(boxes(s, 0), "□□■□");
  EXPECT_EQ(box_attr(s, 0, 3), kAttrGreen);  // no longer highlighted
  EXPECT_EQ(boxes(s, 1), "□■□□");
  EXPECT_EQ(box_attr(s, 1, 2), kAttrYellow);
}

TEST(AnswerEntry, RevealShowsTheCorrectBoxUntilTheNextKey) {
  Fixture f;
  for (uint16_t reveal : {kKeyF2, kKeyHelp}) {
    SCOPED_TRACE(std::to_string(reveal));
    // Unanswered: the correct box in red.
    auto shown = f.run({reveal});
    EXPECT_EQ(boxes(*shown.screen, 0), "■□□□");
    EXPECT_EQ(box_attr(*shown.screen, 0, 1), kAttrRed);
    // Gone at the next key, even one that does nothing.
    auto gone = f.run({reveal, kKeyKp1});
    EXPECT_EQ(boxes(*gone.screen, 0), "□□□□");
    // A wrong answer: red correct box, yellow chosen box.
    auto wrong = f.run({kKey2, reveal});
    EXPECT_EQ(boxes(*wrong.screen, 0), "■■□□");
    EXPECT_EQ(box_attr(*wrong.screen, 0, 1), kAttrRed);
    EXPECT_EQ(box_attr(*wrong.screen, 0, 2), kAttrYellow);
    // The right answer: the yellow chosen box stands on it.
    auto right = f.run({kKey1, reveal});
    EXPECT_EQ(boxes(*right.screen, 0), "■□□□");
    EXPECT_EQ(box_attr(*right.screen, 0, 1), kAttrYellow);
    // On another question: only there.
    auto other = f.run({kKeyDown, kKeyDown, reveal});
    EXPECT_EQ(boxes(*other.screen, 0), "□□□□");
    EXPECT_EQ(boxes(*other.screen, 2), "■□□□");
  }
}

TEST(AnswerEntry, KeysOutsideTheTableDoNothing) {
  Fixture f;
  auto before = f.run({});
  // Keypad 1, f3 to f5, RETURN, SHIFT+f1, CTRL+C, 5 of the main keyboard.
  for (uint16_t k : {kKeyKp1, kKeyF3, kKeyF4, kKeyF5, kKeyEnter,
                     function_key_code(1, kKeyShiftF1Scan), uint16_t{0x2B03}, main_key('5')}) {
    auto after = f.run({k});
    EXPECT_EQ(after.status, 3);
    EXPECT_EQ(after.screen->text_code, before.screen->text_code) << std::hex << k;
    EXPECT_EQ(after.screen->text_attr, before.screen->text_attr) << std::hex << k;
  }
}

TEST(AnswerEntry, NewPaperKeysClearTheSheet) {
  Fixture f;
  for (uint16_t k : {kKeyF9, kKeyTab}) {
    auto r = f.run({kKey2, kKeyDown, kKeyDown, kKey3, kKeyF1, k});
    const auto& s = *r.screen;
    EXPECT_TRUE(highlighted(s, 0));
    EXPECT_FALSE(highlighted(s, 2));
    for (int q = 0; q < 24; ++q) EXPECT_EQ(boxes(s, q), "□□□□") << q;
    EXPECT_EQ(cells_text(s, 60, 19, 17), "法規正解数:  0 問");
    EXPECT_EQ(cells_text(s, 46, 22, 34), std::string(34, ' '));
    EXPECT_EQ(cells_sjis(s, 16, 1, 12), sjis("【 試  験 】"));
  }
}

TEST(Marking, UnansweredPaperShowsEveryCorrectBoxInRed) {
  Fixture f;
  for (uint16_t k : {kKeyF1, kKeyShiftA, kKeyA, kKeySpace}) {
    auto r = f.run({k});
    const auto& s = *r.screen;
    SCOPED_TRACE(std::to_string(k));
    for (int q = 0; q < 24; ++q) {
      EXPECT_EQ(boxes(s, q), "■□□□") << q;
      EXPECT_EQ(box_attr(s, q, 1), kAttrRed) << q;
    }
    EXPECT_EQ(cells_text(s, 60, 19, 17), "法規正解数:  0 問");
    EXPECT_EQ(cells_text(s, 60, 20, 17), "工学正解数:  0 問");
    EXPECT_TRUE(attr_run(s, 60, 19, 17, kAttrWhite));
    EXPECT_EQ(cells_text(s, 47, 22, 24), "残念でした。不合格です。");
    EXPECT_TRUE(attr_run(s, 47, 22, 24, kAttrRed));
  }
}

// Right answers to the first n questions of each half, then f1.
std::vector<uint16_t> answer_and_mark(int regulations, int engineering) {
  return join({repeat({kKey1, kKeyDown}, regulations),
               repeat({kKeyDown}, 12 - regulations),
               repeat({kKey1, kKeyDown}, engineering),
               {kKeyF1}});
}

TEST(Marking, PassNeedsEightInEachHalf) {
  Fixture f;
  struct Case {
    int regulations, engineering;
    bool pass;
  };
  for (const Case& c : std::vector<Case>{
           {8, 8, true}, {12, 12, true}, {12, 7, false}, {7, 12, false}, {8, 7, false}}) {
    auto r = f.run(answer_and_mark(c.regulations, c.engineering));
    const auto& s = *r.screen;
    SCOPED_TRACE(::testing::Message() << c.regulations << " and " << c.engineering);
    char count[32];
    std::snprintf(count, sizeof count, "法規正解数: %2d 問", c.regulations);
    EXPECT_EQ(cells_text(s, 60, 19, 17), count);
    std::snprintf(count, sizeof count, "工学正解数: %2d 問", c.engineering);
    EXPECT_EQ(cells_text(s, 60, 20, 17), count);
    if (c.pass) {
      EXPECT_EQ(cells_text(s, 47, 22, 24), "おめでとう。合格です。  ");
      EXPECT_TRUE(attr_run(s, 47, 22, 22, kAttrCyan));
    } else {
      EXPECT_EQ(cells_text(s, 47, 22, 24), "残念でした。不合格です。");
      EXPECT_TRUE(attr_run(s, 47, 22, 24, kAttrRed));
    }
    // Answered questions: the correct box in the half's colour; the others red.
    EXPECT_EQ(box_attr(s, 1, 1), kAttrGreen);
    EXPECT_EQ(box_attr(s, 11, 1), c.regulations == 12 ? kAttrGreen : kAttrRed);
    EXPECT_EQ(box_attr(s, 12, 1), c.engineering == 0 ? kAttrRed : kAttrCyan);
    EXPECT_EQ(box_attr(s, 23, 1), c.engineering == 12 ? kAttrCyan : kAttrRed);
  }
}

TEST(Marking, ChangesAfterMarkingRecolourTheRowButNotTheCounts) {
  Fixture f;
  // Marked unanswered, then question 1 answered right and left.
  auto r = f.run({kKeyF1, kKey1, kKeyDown});
  const auto& s = *r.screen;
  EXPECT_EQ(boxes(s, 0), "■□□□");
  EXPECT_EQ(box_attr(s, 0, 1), kAttrGreen);
  EXPECT_EQ(cells_text(s, 60, 19, 17), "法規正解数:  0 問");
  // A wrong answer there: the correct box red again, the chosen one green.
  auto w = f.run({kKeyF1, kKey1, kKey3, kKeyDown});
  EXPECT_EQ(boxes(*w.screen, 0), "■□■□");
  EXPECT_EQ(box_attr(*w.screen, 0, 1), kAttrRed);
  EXPECT_EQ(box_attr(*w.screen, 0, 3), kAttrGreen);
}

TEST(Marking, RemarkingCountsAgainAndReplacesTheVerdict) {
  Fixture f;
  // Fail first, then answer 8 and 8 and mark again: a pass with nothing of the fail left.
  auto pass = f.run(join({{kKeyF1}, answer_and_mark(8, 8)}));
  EXPECT_EQ(cells_text(*pass.screen, 60, 19, 17), "法規正解数:  8 問");
  EXPECT_EQ(cells_text(*pass.screen, 46, 22, 34), " おめでとう。合格です。" + std::string(11, ' '));
  // Pass first, then the last engineering answer taken back: 8 and 7, a fail.
  auto fail = f.run(join({answer_and_mark(8, 8), {kKeyUp, kKey0, kKeyF1}}));
  EXPECT_EQ(cells_text(*fail.screen, 60, 20, 17), "工学正解数:  7 問");
  EXPECT_EQ(cells_text(*fail.screen, 47, 22, 24), "残念でした。不合格です。");
}

TEST(Marking, AVariantWithoutCorrectAnswerCountsOnlyUnanswered) {
  TempDir dir;
  BankBuilder b("T");
  b.variant(1, '0', {"no answer"});
  for (int q = 2; q <= 24; ++q) b.variant(q, '1');
  dir.write("Drel.txt", b.bytes());
  DrillOptions o;
  o.keys = {kKeyF1};
  auto blank = run_drel(dir.path().string(), o);
  EXPECT_EQ(boxes(*blank.screen, 0), "□□□□");
  EXPECT_EQ(cells_text(*blank.screen, 60, 19, 17), "法規正解数:  1 問");
  o.keys = {kKey2, kKeyF1};
  auto answered = run_drel(dir.path().string(), o);
  EXPECT_EQ(cells_text(*answered.screen, 60, 19, 17), "法規正解数:  0 問");
}

}  // namespace
}  // namespace drill_test
