// The record exported for schools: xAPI statements checked field by field, the actor's two
// forms, and the CSV's quoting (its reading by a spreadsheet's rules is checked with Python's
// csv module through the real drel, in tests/e2e).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "host/record/record_csv.h"
#include "host/record/record_xapi.h"

namespace {

using nlohmann::json;

// Two papers of one bank: the first failed (8 and 7 right), the second passed (12 and 12).
std::vector<record::PaperRecord> papers() {
  // The counts and verdicts below are set by hand and must agree with the pattern of right
  // answers, since the tests expect totals from both.
  std::vector<record::PaperRecord> list(2);
  for (size_t n = 0; n < list.size(); ++n) {
    record::PaperRecord& p = list[n];
    p.time = n == 0 ? "2027-01-08T21:05:09+09:00" : "2027-01-09T07:00:00+09:00";
    // A comma and quotes in the path make the CSV quote the field and double the quotes within it.
    p.bank_path = "/home/me/bank, \"new\".txt";
    p.bank_title = "電験三種";
    p.mode = 1;
    p.paper = "p-" + std::to_string(n);
    p.frontend = n == 0 ? "terminal" : "page";
    for (int i = 0; i < record::kQuestions; ++i) {
      record::QuestionRecord& q = p.questions[static_cast<size_t>(i)];
      q.number = i + 1;
      q.correct = i % 4 + 1;
      // In the first paper questions 1 to 8 and 13 to 19 are right, 8 + 7 = 15; in the second all
      // are.
      q.right = n == 1 || (i < 12 ? i < 8 : i - 12 < 7);
      // A wrong answer is blank (0) when i is a multiple of 3, otherwise the choice after the
      // correct one. Question 22 has i = 21 and is blank; question 20 has i = 19, correct 4,
      // chosen 1.
      q.chosen = q.right ? q.correct : (i % 3 == 0 ? 0 : q.correct % 4 + 1);
      // No variant_id is set, which later shows as an empty CSV cell.
      q.variant = 1;
    }
    p.regulations = n == 0 ? 8 : 12;
    p.engineering = n == 0 ? 7 : 12;
    p.passed = n == 1;
  }
  return list;
}

TEST(RecordXapi, StatementsFieldByField) {
  // The reason may be passed as nullptr when the caller doesn't want it.
  const record::XapiActor actor =
      *record::parse_xapi_actor("mailto:learner@school.example", nullptr);
  const json statements = json::parse(record::records_xapi(papers(), actor, ""));
  ASSERT_TRUE(statements.is_array());
  ASSERT_EQ(statements.size(), 50u);  // 24 answers and the verdict, twice
  const std::string bank = "urn:drel:bank:%E9%9B%BB%E9%A8%93%E4%B8%89%E7%A8%AE";
  for (size_t i = 0; i < statements.size(); ++i) {
    const json& s = statements[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(s["actor"],
              json({{"objectType", "Agent"}, {"mbox", "mailto:learner@school.example"}}));
    // Statements 0 to 24 belong to the first paper, its verdict included, and 25 to 49 to the
    // second.
    EXPECT_EQ(s["timestamp"], i < 25 ? "2027-01-08T21:05:09+09:00" : "2027-01-09T07:00:00+09:00");
    EXPECT_FALSE(s.contains("id")) << "the record store gives each statement its id";
  }
  // Question 14 of the first paper: answered wrong.
  const json& answer = statements[13];
  EXPECT_EQ(answer["verb"], json({{"id", "http://adlnet.gov/expapi/verbs/answered"},
                                  {"display", {{"en-US", "answered"}}}}));
  EXPECT_EQ(answer["object"]["id"], bank + ":question:14");
  EXPECT_EQ(answer["object"]["objectType"], "Activity");
  const json& definition = answer["object"]["definition"];
  EXPECT_EQ(definition["type"], "http://adlnet.gov/expapi/activities/cmi.interaction");
  EXPECT_EQ(definition["interactionType"], "choice");
  // Choices are written as strings. Question 14 has i = 13, so its correct answer is 13 % 4 + 1 =
  // 2.
  EXPECT_EQ(definition["correctResponsesPattern"], json::array({"2"}));
  EXPECT_EQ(definition["choices"].size(), 4u);
  EXPECT_EQ(definition["name"]["ja"], "問14");
  // 13 - 12 = 1 is below 7, so this answer counts as right and its response equals the correct
  // choice.
  EXPECT_EQ(answer["result"], json({{"success", true},
                                    {"response", "2"},
                                    {"score", {{"raw", 1}, {"min", 0}, {"max", 1}}}}));
  // Here 19 - 12 = 7 is no longer below 7, so question 20 is the first wrong one of the second
  // subject.
  EXPECT_EQ(statements[19]["result"]["success"], false);  // question 20: beyond the 7 right
  EXPECT_EQ(statements[21]["result"]["response"], "");    // question 22: left blank
  EXPECT_EQ(answer["context"]["contextActivities"]["parent"][0]["id"], bank);
  // The platform carries the record's frontend, so the two papers differ here.
  EXPECT_EQ(answer["context"]["platform"], "Drel (terminal)");
  // The papers' verdicts, with the score out of 24.
  const json& failed = statements[24];
  EXPECT_EQ(failed["verb"]["id"], "http://adlnet.gov/expapi/verbs/failed");
  EXPECT_EQ(failed["object"]["id"], bank);
  EXPECT_EQ(failed["object"]["definition"]["type"],
            "http://adlnet.gov/expapi/activities/assessment");
  // The raw score adds both subjects, 8 + 7 = 15, and 15 / 24 is 0.625, which a double holds
  // exactly. Failing still counts as completion.
  EXPECT_EQ(failed["result"],
            json({{"success", false},
                  {"completion", true},
                  {"score", {{"raw", 15}, {"min", 0}, {"max", 24}, {"scaled", 0.625}}}}));
  EXPECT_EQ(statements[49]["verb"]["id"], "http://adlnet.gov/expapi/verbs/passed");
  EXPECT_EQ(statements[49]["result"]["score"]["raw"], 24);
  EXPECT_EQ(statements[49]["context"]["platform"], "Drel (page)");
}

TEST(RecordXapi, ActorsAndActivities) {
  struct Case {
    const char* text;
    const char* mbox;  // nullptr: not an actor
    const char* home_page;
    const char* name;
  };
  // An address needs mailto: and an @; an account is a name, an @ and an http or https URL. The
  // name may hold an @ of its own, so the split comes at the @ before the URL and not at the first
  // one. An empty name is refused.
  const Case cases[] = {
      {"mailto:a@b.example", "mailto:a@b.example", "", ""},
      {"student42@https://lms.school.example", "", "https://lms.school.example", "student42"},
      {"me@school.example@http://lms.example/x", "", "http://lms.example/x", "me@school.example"},
      {"mailto:nobody", nullptr, nullptr, nullptr},
      {"learner@school.example", nullptr, nullptr, nullptr},
      {"@https://lms.example", nullptr, nullptr, nullptr},
      {"", nullptr, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    std::string why;
    const std::optional<record::XapiActor> actor = record::parse_xapi_actor(c.text, &why);
    // Must be fatal, because the lines below read the actor or the reason depending on this
    // result.
    ASSERT_EQ(actor.has_value(), c.mbox != nullptr) << c.text;
    if (!actor) {
      // The reason names the option, so the user can see which argument was refused.
      EXPECT_NE(why.find("--xapi-actor"), std::string::npos);
      continue;
    }
    EXPECT_EQ(actor->mbox, c.mbox);
    EXPECT_EQ(actor->home_page, c.home_page);
    EXPECT_EQ(actor->name, c.name);
  }
  const record::XapiActor account = *record::parse_xapi_actor("s1@https://lms.example", nullptr);
  const json statements =
      json::parse(record::records_xapi(papers(), account, "https://school.example/banks/3b"));
  EXPECT_EQ(statements[0]["actor"]["account"],
            json({{"homePage", "https://lms.example"}, {"name", "s1"}}));
  // With a base address given, ids are built on it instead of on the title, and the question
  // number has two digits.
  EXPECT_EQ(statements[0]["object"]["id"], "https://school.example/banks/3b/question/01");
  EXPECT_EQ(statements[24]["object"]["id"], "https://school.example/banks/3b");
  // An empty record is still a valid JSON array.
  EXPECT_EQ(record::records_xapi({}, account, ""), "[]\n");
}

TEST(RecordCsv, OneRowPerQuestionWithItsFieldsQuoted) {
  std::vector<record::PaperRecord> list = papers();
  // A title starting with = tests the guard against formulas, and its quotes test the doubling at
  // the same time.
  list[1].bank_title = "=HYPERLINK(\"x\")";
  const std::string csv = record::records_csv(list);
  // The text starts with the UTF-8 byte order mark, directly followed by the header.
  ASSERT_EQ(csv.rfind("\xEF\xBB\xBFtime,bank_path,bank_title,mode,", 0), 0u);
  size_t rows = 0;
  // Counts line ends, stepping over both characters of each. The last row must end with one too,
  // or the total would be 48 instead of 49.
  for (size_t at = csv.find("\r\n"); at != std::string::npos; at = csv.find("\r\n", at + 2)) ++rows;
  EXPECT_EQ(rows, 1u + 48u);
  // Question 14 of the first paper, matched from line end to line end so that no field can be
  // added or lost. The empty field after variant 1 is the absent variant_id, and 8, 7 and false
  // are the paper's counts and verdict.
  EXPECT_NE(csv.find("\r\n2027-01-08T21:05:09+09:00,\"/home/me/bank, \"\"new\"\".txt\",電験三種,1,"
                     "p-0,terminal,false,14,engineering,1,,2,2,true,false,8,7,false\r\n"),
            std::string::npos);
  // A title a spreadsheet would run as a formula stays text.
  EXPECT_NE(csv.find(",\"'=HYPERLINK(\"\"x\"\")\",1,p-1,page,"), std::string::npos);
}

}  // namespace
