// drel --review through the real binary: the variant answered wrong comes before those answered
// right, a variant not yet seen before well-known ones, and the composed bank is gone afterwards.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <string>

#include "host/record/bank_variants.h"
#include "host/record/paper_record.h"
#include "tests/drill/fixture_bank.h"
#include "tests/support/drel_binary.h"

namespace {

using drill_test::BankBuilder;
using test_support::run_drel;
using test_support::TempFolder;

std::string three_variant_bank() {
  BankBuilder bank("復習試験");
  for (int v = 1; v <= 3; ++v) {
    for (int q = 1; q <= 24; ++q) {
      char text[16];
      std::snprintf(text, sizeof text, "Q%02d V%d", q, v);
      bank.variant(q, static_cast<char>('0' + v), {text});
    }
  }
  return bank.bytes();
}

// One marked paper in which the listed questions showed these variants (1-based), answered
// right or not, `ago` seconds before now.
std::string paper(const std::string& bank_path, const record::BankVariants& bank, int64_t ago,
                  const std::vector<std::tuple<int, int, bool>>& questions) {
  static int papers = 0;
  record::PaperRecord p;
  p.unix_time = static_cast<int64_t>(std::time(nullptr)) - ago;
  p.time = record::format_iso_time(p.unix_time);
  p.bank_path = bank_path;
  p.bank_title = "復習試験";
  p.paper = "p-test-" + std::to_string(++papers);
  p.frontend = "headless";
  for (int q = 0; q < 24; ++q) p.questions[static_cast<size_t>(q)].number = q + 1;
  for (const auto& [question, variant, right] : questions) {
    record::QuestionRecord& r = p.questions[static_cast<size_t>(question - 1)];
    r.variant = variant;
    r.variant_id =
        bank.questions[static_cast<size_t>(question - 1)][static_cast<size_t>(variant - 1)].id;
    r.correct = variant;
    r.chosen = right ? variant : 0;
    r.right = right;
  }
  return record::to_json_line(p);
}

TEST(Review, TheVariantsMostDueComeFirst) {
  TempFolder folder;
  const std::string bytes = three_variant_bank();
  const std::string bank = folder.write("bank.txt", bytes).string();
  const record::BankVariants variants = *record::bank_variants(bytes);
  const int64_t day = 86400;
  std::string history;
  // Question 1: variant 1 answered wrong, 2 and 3 right, two days ago.
  history += paper(bank, variants, 2 * day, {{1, 1, false}, {4, 1, true}});
  history += paper(bank, variants, 2 * day, {{1, 2, true}});
  history += paper(bank, variants, 2 * day, {{1, 3, true}});
  // Question 2: variants 1 and 2 answered right a minute ago (well known), 3 never seen.
  history += paper(bank, variants, 60, {{2, 1, true}});
  history += paper(bank, variants, 60, {{2, 2, true}});
  // Question 4: every variant right long ago, variant 2 longest ago (its recall is lowest).
  history += paper(bank, variants, 90 * day, {{4, 2, true}});
  history += paper(bank, variants, 40 * day, {{4, 1, true}, {4, 3, true}});
  history += "{\"damaged\n";
  folder.write("history.jsonl", history);

  const auto run = run_drel({"--review", "--history=" + folder.host_path("history.jsonl"),
                             "--keys=dump,down,dump,down,dump,down,dump,f1,q", "/F" + bank},
                            {"LANGUAGE=C", "TMPDIR=" + folder.host_path("")});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("skipped a damaged record (line 8: "), std::string::npos) << run.err;
  // Each dump shows the current question's text on row 6.
  std::vector<std::string> shown;
  for (size_t at = run.out.find("Q0"); at != std::string::npos; at = run.out.find("Q0", at + 1)) {
    if (run.out.compare(at + 3, 2, " V") == 0) shown.push_back(run.out.substr(at, 6));
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"Q01 V1", "Q02 V3", "Q03 V1", "Q04 V2"}));
  // The title row names the user's bank; its composed copy is gone.
  EXPECT_NE(run.out.find("復習試験"), std::string::npos);
  EXPECT_NE(run.out.find("【 練習Ａ 】"), std::string::npos);
  // The review is recorded as of the user's own bank and variants.
  record::History recorded;
  std::string error;
  ASSERT_TRUE(record::read_history_file(folder.host_path("history.jsonl"), recorded, &error));
  ASSERT_EQ(recorded.records.size(), 8u);
  EXPECT_EQ(recorded.warnings.size(), 1u);
  const record::PaperRecord& review = recorded.records.back();
  EXPECT_TRUE(review.review);
  EXPECT_EQ(review.mode, 1);
  EXPECT_EQ(review.bank_path, bank);
  const int expected[] = {1, 3, 1, 2};
  for (size_t q = 0; q < 4; ++q) {
    EXPECT_EQ(review.questions[q].variant, expected[q]) << q;
    EXPECT_EQ(review.questions[q].variant_id,
              variants.questions[q][static_cast<size_t>(expected[q] - 1)].id);
    EXPECT_EQ(review.questions[q].correct, expected[q]);
  }
  EXPECT_EQ(review.questions[4].variant, std::nullopt);
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    EXPECT_EQ(entry.path().filename().string().rfind("drel-review-", 0), std::string::npos)
        << entry.path();
  }
}

TEST(Review, ABankTheDrillRefusesIsSaid) {
  TempFolder folder;
  const std::string bank = folder.write("bad.txt", "not a bank\r\n").string();
  const auto run = run_drel({"--review", "--history=off", "--keys=q", "/F" + bank}, {"LANGUAGE=C"});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("cannot compose a review of " + bank), std::string::npos) << run.err;
}

}  // namespace
