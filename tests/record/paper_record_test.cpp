/*
 * Checks that a paper record survives being written as one line of JSON and read back, and that
 * bad input is refused with a stated reason. The tests start from one sample record, mostly
 * serialise it, damage or extend the text, and parse it again. Whole histories and ISO times are
 * checked the same way, by exact results.
 */
#include "host/record/paper_record.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

record::PaperRecord sample() {
  record::PaperRecord paper;
  paper.time = "2027-01-08T21:05:09+09:00";
  paper.bank_path = "/home/me/bank.txt";
  paper.bank_title = "電験三種";
  paper.mode = 2;
  paper.paper = "p-1";
  paper.frontend = "terminal";
  for (int i = 0; i < record::kQuestions; ++i) {
    record::QuestionRecord& q = paper.questions[static_cast<size_t>(i)];
    q.number = i + 1;
    q.chosen = i % 5;
    q.correct = (i + 1) % 5;
    q.right = false;
    // Index 7 alone keeps no variant, so the line must carry null there and the reader must accept
    // it.
    if (i != 7) {
      q.variant = 2;
      q.variant_id = "0123456789abcdef";
    }
  }
  paper.questions[3].revealed = true;
  paper.regulations = 8;
  paper.engineering = 7;
  return paper;
}

TEST(PaperRecord, OneLineThatReadsBackTheSame) {
  const std::string line = record::to_json_line(sample());
  ASSERT_EQ(line.back(), '\n');
  EXPECT_EQ(line.find('\n'), line.size() - 1);
  const nlohmann::json j = nlohmann::json::parse(line);
  EXPECT_EQ(j["questions"][7]["variant"], nullptr);
  EXPECT_EQ(j["bank"]["title"], "電験三種");
  std::string why;
  // The parser is given the line without its final newline.
  const auto back = record::parse_record(line.substr(0, line.size() - 1), &why);
  ASSERT_TRUE(back) << why;
  EXPECT_EQ(record::to_json_line(*back), line);
  // sample() never sets unix_time, so the value must come from parsing the time text: 21:05:09 at
  // +09:00 is 12:05:09 UTC.
  EXPECT_EQ(back->unix_time, *record::parse_iso_time("2027-01-08T12:05:09Z"));
}

TEST(PaperRecord, FieldsInAnyOrderAndFieldsItDoesNotKnow) {
  nlohmann::json j = nlohmann::json::parse(record::to_json_line(sample()));
  j["bank"]["extra"] = {{"nested", {1, 2, {{"a", 1}}}}};
  // The inner "questions" must not be taken for the record's own list.
  j["added_later"] = {{"x", {{"y", nullptr}}}, {"questions", 3}};
  j["questions"][5]["note"] = {{"why", "fine"}};
  // nlohmann's default object sorts its keys: the line reads them in another order.
  std::string why;
  const auto back = record::parse_record(j.dump(), &why);
  ASSERT_TRUE(back) << why;
  EXPECT_EQ(record::to_json_line(*back), record::to_json_line(sample()));
  struct Case {
    const char* field;
    nlohmann::json value;
    const char* why;
  } cases[] = {
      {"mode", -1, "no mode"},
      {"regulations", 13, "no counts"},
      {"passed", "yes", "no verdict"},
      {"bank", "a.txt", "no bank path"},
      {"questions", nlohmann::json::array(), "not 24 questions"},
  };
  for (const Case& c : cases) {
    nlohmann::json bad = nlohmann::json::parse(record::to_json_line(sample()));
    bad[c.field] = c.value;
    EXPECT_FALSE(record::parse_record(bad.dump(), &why)) << c.field;
    EXPECT_EQ(why, c.why) << c.field;
  }
  nlohmann::json bad = nlohmann::json::parse(record::to_json_line(sample()));
  // The sample's choices run from 0 to 4, so 5 is the first value past them.
  bad["questions"][3]["chosen"] = 5;
  EXPECT_FALSE(record::parse_record(bad.dump(), &why));
  EXPECT_EQ(why, "a question without its answers");
  bad = nlohmann::json::parse(record::to_json_line(sample()));
  // Index 3 must hold number 4; a 3 there repeats the question before it.
  bad["questions"][3]["number"] = 3;
  EXPECT_FALSE(record::parse_record(bad.dump(), &why));
  EXPECT_EQ(why, "a question out of order");
}

TEST(PaperRecord, DamagedLinesAreSkippedWithAWarning) {
  // Six lines: good, cut short, blank, cut at 40 characters, an array, good. The blank one gives
  // no warning but still counts, hence warnings for 2, 4 and 5.
  const std::string good = record::to_json_line(sample());
  const std::string text =
      good + "{\"time\": \"2027-01-0\n" + "\n" + good.substr(0, 40) + "\n" + "[1,2]\n" + good;
  const record::History history = record::parse_history(text);
  EXPECT_EQ(history.records.size(), 2u);
  ASSERT_EQ(history.warnings.size(), 3u);
  EXPECT_EQ(history.warnings[0].rfind("line 2: ", 0), 0u);
  EXPECT_EQ(history.warnings[1].rfind("line 4: ", 0), 0u);
  EXPECT_EQ(history.warnings[2].rfind("line 5: ", 0), 0u);
}

TEST(PaperRecord, TimesWithTheirOffsets) {
  struct Case {
    const char* text;
    std::optional<int64_t> unix_time;
  } cases[] = {
      {"1970-01-01T00:00:00Z", 0},
      {"1970-01-01T09:00:00+09:00", 0},
      {"2027-01-01T18:43:24+00:00", 1798829004},
      {"2027-01-01T18:43:24.250-05:30", 1798829004 + 5 * 3600 + 1800},
      {"2027-01-01T18:43:24", std::nullopt},
      {"2027-13-01T18:43:24Z", std::nullopt},
      {"2027-01-01T18:43:24+0900", std::nullopt},
  };
  // An offset is subtracted to reach UTC, so -05:30 adds 19800 seconds, and the fraction .250 is
  // dropped. No offset, month 13 or an offset without its colon gives nullopt.
  for (const Case& c : cases) EXPECT_EQ(record::parse_iso_time(c.text), c.unix_time) << c.text;
  const int64_t now = 1798829004;
  EXPECT_EQ(record::parse_iso_time(record::format_iso_time(now)), now);
}

}  // namespace
