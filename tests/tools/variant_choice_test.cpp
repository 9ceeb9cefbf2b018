// Which variant the drill shows, and what it shows of it.
#include <gtest/gtest.h>

#include "bank_fixture.h"
#include "tools/drel_bank/bank_check.h"
#include "tools/drel_bank/variant_choice.h"

namespace drel_bank::testing {
namespace {

// Question 1 with three variants, question 2 with one; the rest one each.
CheckResult three_variant_bank() {
  FixtureBank bank = base_bank();
  for (int v = 2; v <= 3; ++v) {
    bank.add(format("?Q01.%d", v));
    bank.add(format("variant %d", v));
    bank.add("--");
  }
  return check_bank(bank.file());
}

TEST(VariantChoice, PracticeSetTakesItsVariantOrTheLast) {
  const CheckResult bank = three_variant_bank();
  EXPECT_EQ(practice_set_variant(bank.index, 0, 1), 0);
  EXPECT_EQ(practice_set_variant(bank.index, 0, 3), 2);
  EXPECT_EQ(practice_set_variant(bank.index, 0, 4), 2);
  EXPECT_EQ(practice_set_variant(bank.index, 0, 40), 2);
  EXPECT_EQ(practice_set_variant(bank.index, 1, 3), 0);
  EXPECT_EQ(practice_set_variant(bank.index, 1, 0), -1);
}

TEST(VariantChoice, ShowsTheLinesBetweenHeaderAndSeparatorUpTo17) {
  FixtureBank bank = base_bank();
  for (int i = 0; i < 19; ++i) bank.add(format("line %d", i + 2), 3 + static_cast<size_t>(i));
  const CheckResult result = check_bank(bank.file());
  const auto lines = shown_text(result, 0, 0);
  ASSERT_EQ(lines.size(), 17u);
  EXPECT_EQ(lines[0], line40("問01"));
  EXPECT_EQ(lines[16], line40("line 17"));
  // A variant that no separator closes shows nothing.
  bank.erase(23, 1);
  EXPECT_TRUE(shown_text(check_bank(bank.file()), 0, 0).empty());
}

TEST(VariantChoice, LabelsPracticeSetsAsTheDrill) {
  EXPECT_EQ(practice_set_label(1), "【 練習Ａ 】");
  EXPECT_EQ(practice_set_label(3), "【 練習Ｃ 】");
  EXPECT_EQ(practice_set_label(26), "【 練習Ｚ 】");
  EXPECT_EQ(practice_set_label(27), "【 練習27 】");
}

}  // namespace
}  // namespace drel_bank::testing
