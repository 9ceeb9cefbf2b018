// The answer sheet as the screen shows it, in both display modes, and the question area.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/drill/drill_run.h"
#include "tests/drill/fixture_bank.h"
#include "tests/drill/screen_text.h"
#include "tests/support/pixels.h"

namespace drill_test {
namespace {

using test_support::pixel;
test_support::RunResult sheet(const std::string& bank, std::vector<std::string> args = {},
                              std::vector<uint16_t> keys = {}) {
  TempDir dir;
  dir.write("Drel.txt", bank);
  DrillOptions o;
  o.args = std::move(args);
  o.keys = std::move(keys);
  return run_drel(dir.path().string(), o);
}

TEST(AnswerSheet, TextsStandInTheirCellsAndColours) {
  for (bool graphics : {true, false}) {
    SCOPED_TRACE(graphics ? "graphics" : "text mode");
    auto r = sheet(BankBuilder("表題").every_question().bytes(),
                   graphics ? std::vector<std::string>{} : std::vector<std::string>{"/G"});
    ASSERT_EQ(r.status, 3);
    const auto& s = *r.screen;
    EXPECT_EQ(cells_text(s, 41, 1, 8), "Ver 2.01");
    EXPECT_EQ(cells_text(s, 2, 2, 4), "表題");
    EXPECT_TRUE(attr_run(s, 2, 2, 4, kAttrYellow));
    EXPECT_EQ(cells_text(s, 46, 4, 6), "解答欄");
    EXPECT_TRUE(attr_run(s, 46, 4, 6, kAttrYellow));
    EXPECT_EQ(cells_text(s, 55, 4, 7), "1 2 3 4");
    EXPECT_EQ(cells_text(s, 71, 4, 7), "1 2 3 4");
    EXPECT_TRUE(attr_run(s, 71, 4, 7, kAttrWhite));
    for (int n = 1; n <= 12; ++n) {
      char label[32];
      std::snprintf(label, sizeof label, "問%2d. □□□□", n + 12);
      EXPECT_EQ(cells_text(s, 64, n + 4, 14), label);
      // The label and the boxes are two texts; the blank between them is not coloured.
      EXPECT_TRUE(attr_run(s, 64, n + 4, 5, kAttrCyan));
      EXPECT_TRUE(attr_run(s, 70, n + 4, 8, kAttrCyan));
      if (n == 1) continue;  // question 1 is highlighted
      std::snprintf(label, sizeof label, "問%2d. □□□□", n);
      EXPECT_EQ(cells_text(s, 48, n + 4, 14), label);
      EXPECT_TRUE(attr_run(s, 48, n + 4, 5, kAttrGreen));
      EXPECT_TRUE(attr_run(s, 54, n + 4, 8, kAttrGreen));
    }
    EXPECT_EQ(cells_text(s, 46, 19, 12), "【成績結果】");
    EXPECT_TRUE(attr_run(s, 46, 19, 12, kAttrYellow));
    EXPECT_EQ(cells_text(s, 60, 20, 17), "工学正解数:  0 問");
    // The function-key labels: cyan, reversed in text mode.
    const uint8_t label_attr = graphics ? kAttrCyan : kAttrCyan + 4;
    EXPECT_EQ(cells_text(s, 3, 24, 6), " 採点 ");
    EXPECT_EQ(cells_text(s, 10, 24, 6), " Help ");
    EXPECT_EQ(cells_text(s, 43, 24, 6), " 試験 ");
    EXPECT_EQ(cells_text(s, 50, 24, 6), " 練習 ");
    EXPECT_EQ(cells_text(s, 57, 24, 6), "  ↓  ");
    EXPECT_EQ(cells_text(s, 64, 24, 6), "再挑戦");
    EXPECT_EQ(cells_text(s, 71, 24, 6), " 終了 ");
    for (int c : {3, 10, 17, 24, 31, 43, 50, 57, 64, 71}) {
      EXPECT_TRUE(attr_run(s, c, 24, 6, label_attr)) << c;
    }
    // The question area: section and number labels, the text lines.
    EXPECT_EQ(cells_text(s, 33, 4, 10), "《 法規 》");
    EXPECT_TRUE(attr_run(s, 33, 4, 10, kAttrGreen));
    EXPECT_EQ(cells_text(s, 2, 4, 11), "【 問 1 】 ");
    EXPECT_TRUE(attr_run(s, 2, 4, 11, kAttrCyan));
    EXPECT_EQ(cells_text(s, 2, 6, 6), "Q01 V0");
    EXPECT_TRUE(attr_run(s, 2, 6, 40, kAttrWhite));
  }
}

TEST(AnswerSheet, FramesAndButtonsInGraphicsAreRaisedBoxes) {
  auto r = sheet(BankBuilder().every_question().bytes());
  const auto& s = *r.screen;
  // The answer grid's frame, (349, 34) to (638, 262): light top and left, dark bottom and right.
  EXPECT_EQ(pixel(s, 0, 400, 34), 2);
  EXPECT_EQ(pixel(s, 0, 349, 100), 2);
  EXPECT_EQ(pixel(s, 0, 400, 262), 1);
  EXPECT_EQ(pixel(s, 0, 638, 100), 1);
  // The question area's frame, (1, 34) to (347, 358).
  EXPECT_EQ(pixel(s, 0, 100, 34), 2);
  EXPECT_EQ(pixel(s, 0, 100, 358), 1);
  // f1's button, x 13 to 67 and y 366 to 386, with a black outline one pixel outside.
  EXPECT_EQ(pixel(s, 0, 40, 366), 2);
  EXPECT_EQ(pixel(s, 0, 40, 386), 1);
  EXPECT_EQ(pixel(s, 0, 40, 365), 8);
  EXPECT_EQ(pixel(s, 0, 12, 376), 8);
  EXPECT_EQ(pixel(s, 0, 68, 376), 8);
  // Between the buttons of f5 and f6 nothing is drawn.
  EXPECT_EQ(pixel(s, 0, 310, 376), 0);

  auto text_mode = sheet(BankBuilder().every_question().bytes(), {"/G"});
  for (int n = 0; n < 4; ++n) {
    for (uint8_t byte : text_mode.screen->plane[0][n]) ASSERT_EQ(byte, 0);
  }
}

// Page 0 as the sheet's boxes paint it: every pixel of the plane, painted here from the stated
// coordinates, with line_hv's vertical lines leaving out their end row.
struct SheetPicture {
  std::vector<int> colour = std::vector<int>(640 * 400, 0);
  void hline(int x1, int x2, int y, int c) {
    for (int x = x1; x <= x2; ++x) colour[y * 640 + x] = c;
  }
  void vline(int x, int y1, int y2, int c) {
    for (int y = y1; y < y2; ++y) colour[y * 640 + x] = c;
  }
  void raised(int x1, int y1, int x2, int y2) {
    hline(x1, x2, y1, 2);
    vline(x1, y1, y2, 2);
    hline(x1, x2, y2, 1);
    vline(x2, y1, y2, 1);
  }
  void outline(int x1, int y1, int x2, int y2) {
    hline(x1 - 1, x2 + 1, y1 - 1, 8);
    vline(x1 - 1, y1 - 1, y2 + 1, 8);
    vline(x2 + 1, y1 - 1, y2 + 1, 8);
    hline(x1 - 1, x2 + 1, y2 + 1, 8);
  }
};

TEST(AnswerSheet, GraphicsPlaneHoldsTheTitleBarFramesAndButtonsOnly) {
  auto r = sheet(BankBuilder().every_question().bytes(), {}, {kKey1, kKeyF1});
  const auto& s = *r.screen;
  SheetPicture expected;
  // The title bar's three cell boxes, widened by 7 pixels across: cells 1-2, 3-78, 79-80.
  expected.raised(1, 0, 15, 16);
  expected.raised(17, 0, 623, 16);
  expected.raised(625, 0, 639, 16);
  expected.raised(1, 34, 347, 358);
  expected.raised(349, 34, 638, 262);
  expected.raised(349, 264, 638, 358);
  for (int column : {3, 10, 17, 24, 31, 43, 50, 57, 64, 71}) {
    const int x1 = 8 * (column - 1) - 3, x2 = 8 * (column + 5) + 3;
    expected.outline(x1, 366, x2, 386);
    expected.raised(x1, 366, x2, 386);
  }
  // The lettering "Ｄｒｅｌ" at cell (5, 1): face from (35, 0), shadow from (38, 2), four
  // characters 16 pixels apart. Outside its reach the plane is exactly the boxes.
  auto in_lettering = [](int x, int y) { return x >= 35 && x < 38 + 4 * 16 + 2 && y < 20; };
  int face = 0, shadow = 0, wrong = 0;
  for (int y = 0; y < 400; ++y) {
    for (int x = 0; x < 640; ++x) {
      const int got = pixel(s, 0, x, y);
      if (in_lettering(x, y)) {
        face += got == 5;
        shadow += got == 8;
        if (got != 5 && got != 8 && got != expected.colour[y * 640 + x]) ++wrong;
        continue;
      }
      if (got != expected.colour[y * 640 + x] && wrong++ == 0) {
        ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << got << ", expected "
                      << expected.colour[y * 640 + x];
      }
    }
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_GT(face, 40);
  EXPECT_GT(shadow, 20);
  // The face stands left of the shadow: nothing but the face in the lettering's first columns.
  for (int y = 0; y < 20; ++y) {
    for (int x = 35; x < 38; ++x) EXPECT_NE(pixel(s, 0, x, y), 8) << x << "," << y;
  }
}

TEST(AnswerSheet, FramesInTextModeAreLineCharacters) {
  auto r = sheet(BankBuilder().every_question().bytes(), {"/G"});
  const auto& s = *r.screen;
  EXPECT_EQ(code_at(s, 1, 3), 0x98);
  EXPECT_EQ(code_at(s, 44, 23), 0x9B);
  EXPECT_EQ(code_at(s, 45, 18), 0x98);
  EXPECT_EQ(code_at(s, 80, 17), 0x9B);
  EXPECT_EQ(code_at(s, 2, 3), 0x95);
  EXPECT_EQ(code_at(s, 1, 10), 0x96);
}

TEST(AnswerSheet, LongTitleMeetsTheBankPath) {
  auto r = sheet(BankBuilder(std::string(40, 'T')).every_question().bytes());
  const auto& s = *r.screen;
  EXPECT_EQ(cells_text(s, 2, 2, 39), std::string(39, 'T'));
  EXPECT_EQ(cells_text(s, 41, 2, 11), "A:\\Drel.txt");
}

TEST(AnswerSheet, QuestionAreaShowsAtMost17LinesOfTheVariant) {
  std::vector<std::string> text;
  for (int i = 1; i <= 20; ++i) text.push_back("行" + std::to_string(i));
  BankBuilder b("T");
  b.variant(1, '1', text);
  b.variant(13, '2', {"工学の問題"});
  for (int q = 2; q <= 24; ++q) {
    if (q != 13) b.variant(q, '1');
  }
  b.variant(2, '1', {"never closed"}, false);
  auto r = sheet(b.bytes());
  const auto& s = *r.screen;
  for (int i = 1; i <= 17; ++i) {
    EXPECT_EQ(cells_text(s, 2, 5 + i, 40), utf8(pad("行" + std::to_string(i)))) << i;
  }
  EXPECT_EQ(find_row(s, "行18"), 0);
  // Question 13: the engineering label in cyan, its number, one line, the rest blank.
  auto e = sheet(b.bytes(), {}, std::vector<uint16_t>(12, kKeyDown));
  const auto& t = *e.screen;
  EXPECT_EQ(cells_text(t, 33, 4, 10), "《 工学 》");
  EXPECT_TRUE(attr_run(t, 33, 4, 10, kAttrCyan));
  EXPECT_EQ(cells_text(t, 2, 4, 11), "【 問13 】 ");
  EXPECT_EQ(cells_text(t, 2, 6, 10), "工学の問題");
  EXPECT_EQ(cells_text(t, 2, 7, 40), std::string(40, ' '));
  // A variant never closed by a separator shows no text.
  auto n = sheet(b.bytes(), {"/Q2"}, {kKeyDown});
  EXPECT_EQ(cells_text(*n.screen, 2, 6, 40), std::string(40, ' '));
}

TEST(AnswerSheet, NewPaperAfterMarkingIsEmptyAgain) {
  auto r = sheet(BankBuilder().every_question().bytes(), {}, {kKey1, kKeyF1, kKeyTab});
  const auto& s = *r.screen;
  EXPECT_EQ(cells_text(s, 60, 19, 17), "法規正解数:  0 問");
  EXPECT_EQ(cells_text(s, 46, 21, 34), std::string(34, ' '));
  EXPECT_EQ(cells_text(s, 46, 22, 34), std::string(34, ' '));
  for (int row = 5; row <= 16; ++row) EXPECT_EQ(cells_text(s, 70, row, 8), "□□□□");
}

}  // namespace
}  // namespace drill_test
