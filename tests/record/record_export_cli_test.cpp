// drel --progress --format=csv|xapi through the real drel: a record of two scripted papers
// read back by Python's csv module as a spreadsheet reads it, and as xAPI statements.
#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "host/record/paper_record.h"
#include "tests/drill/fixture_bank.h"
#include "tests/support/drel_binary.h"
#include "tests/support/temp_folder.h"

namespace {

using nlohmann::json;
using test_support::run_drel;
using test_support::TempFolder;

// What a command printed on its standard output.
std::string output_of(const std::string& command) {
  // A command that can't be started gives an empty string, on which json::parse in python_csv
  // throws, so the test fails there.
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  pclose(pipe);
  return out;
}

// Every row of a CSV file as Python's csv module reads it (UTF-8 with its byte order mark, as
// a spreadsheet opens it), as JSON: {"header": [...], "rows": [{...}, ...]}.
json python_csv(const std::string& file) {
  // The script is passed to the shell inside double quotes, so it must use only single quotes
  // itself. utf-8-sig takes off the byte order mark, which would otherwise stick to the first
  // column name; newline='' leaves line ends to the csv module, and strict makes it raise an error
  // on malformed quoting.
  const std::string script =
      "import csv, json, sys\n"
      "with open(sys.argv[1], encoding='utf-8-sig', newline='') as f:\n"
      "    reader = csv.DictReader(f, strict=True)\n"
      "    rows = list(reader)\n"
      "print(json.dumps({'header': reader.fieldnames, 'rows': rows}))\n";
  return json::parse(output_of("python3 -c \"" + script + "\" " + file));
}

// Each test gets its own folder, bank and history, made by a real drill session in the
// constructor. `folder` must stay declared before `history`, whose initialiser uses it.
struct Fixture {
  TempFolder folder;
  std::string bank;
  std::string history = folder.host_path("history.jsonl");
  Fixture() {
    drill_test::BankBuilder builder("輸出試験");
    // Every question's correct answer is 2, so a key 2 is always right and 3 always wrong.
    builder.every_question('2');
    // The comma in the file name forces the CSV to quote the bank path.
    bank = folder.write("bank,one.txt", builder.bytes()).string();
    // Practice set 1: questions 1 and 2 answered right, 3 wrong, then marked; a new paper with
    // every answer 2 (all right), marked.
    std::string keys = "2,down,2,down,3,f1,f9";
    // F9 must come after the first F1, so that the first paper is marked before the new one
    // replaces it. These 24 pairs then answer each question of the second paper.
    for (int q = 0; q < 24; ++q) keys += ",2,down";
    keys += ",f1,esc";
    const test_support::DrelRun run =
        run_drel({"--keys=" + keys, "--dump=/dev/null", "--history=" + history, "/F" + bank, "/Q1"},
                 {"LANGUAGE=C", "LC_ALL=C.UTF-8"});
    // EXPECT rather than ASSERT, because a fatal assertion returns from its function and can't be
    // used in a constructor.
    EXPECT_EQ(run.status, 0) << run.err;
  }
  // Takes its arguments by value to append to them. The locale is fixed to C so that messages come
  // out in English for the tests to compare.
  test_support::DrelRun progress(std::vector<std::string> more) {
    more.push_back("--progress");
    more.push_back("--history=" + history);
    return run_drel(more, {"LANGUAGE=C", "LC_ALL=C.UTF-8"});
  }
};

TEST(RecordExport, CsvReadByPythonsCsvModule) {
  Fixture f;
  const test_support::DrelRun run = f.progress({"--format=csv"});
  ASSERT_EQ(run.status, 0) << run.err;
  record::History history;
  std::string error;
  // The history file is read directly to supply the expected values, so the export is compared
  // with what the drill really recorded.
  ASSERT_TRUE(record::read_history_file(f.history, history, &error)) << error;
  ASSERT_EQ(history.records.size(), 2u);
  const json csv = python_csv(f.folder.write("records.csv", run.out).string());
  EXPECT_EQ(csv["header"],
            json({"time", "bank_path", "bank_title", "mode", "paper", "frontend", "review",
                  "question", "subject", "variant", "variant_id", "chosen", "correct", "right",
                  "revealed", "regulations", "engineering", "passed"}));
  ASSERT_EQ(csv["rows"].size(), 48u);
  // Rows run paper by paper: row 47 is 47 / 24 = 1 and 47 % 24 = 23, the second paper's question
  // 24.
  for (size_t n = 0; n < 48; ++n) {
    const record::PaperRecord& p = history.records[n / 24];
    const record::QuestionRecord& q = p.questions[n % 24];
    const json& row = csv["rows"][n];
    SCOPED_TRACE(n);
    EXPECT_EQ(row["time"], p.time);
    EXPECT_EQ(row["bank_path"], p.bank_path);  // with its comma
    EXPECT_EQ(row["bank_title"], "輸出試験");
    EXPECT_EQ(row["mode"], "1");
    EXPECT_EQ(row["paper"], p.paper);
    EXPECT_EQ(row["frontend"], "headless");
    EXPECT_EQ(row["question"], std::to_string(q.number));
    EXPECT_EQ(row["subject"], q.number <= 12 ? "regulations" : "engineering");
    // A question without a variant leaves its cell empty. Every other value is compared as a
    // string too, since csv knows no numbers.
    EXPECT_EQ(row["variant"], q.variant ? std::to_string(*q.variant) : "");
    EXPECT_EQ(row["variant_id"], q.variant_id.value_or(""));
    EXPECT_EQ(row["chosen"], std::to_string(q.chosen));
    EXPECT_EQ(row["correct"], "2");
    EXPECT_EQ(row["right"], q.right ? "true" : "false");
    EXPECT_EQ(row["regulations"], std::to_string(p.regulations));
    EXPECT_EQ(row["passed"], p.passed ? "true" : "false");
  }
  // The first paper as the drill marked it: 1 and 2 right, 3 wrong, the rest unanswered.
  EXPECT_EQ(csv["rows"][1]["chosen"], "2");
  EXPECT_EQ(csv["rows"][2]["chosen"], "3");
  EXPECT_EQ(csv["rows"][2]["right"], "false");
  // The counts belong to the whole paper and are repeated on each of its rows, so question 1's row
  // already shows both right answers.
  EXPECT_EQ(csv["rows"][0]["regulations"], "2");
  EXPECT_EQ(csv["rows"][47]["passed"], "true");
}

TEST(RecordExport, XapiStatementsOfTheRecord) {
  Fixture f;
  const test_support::DrelRun run =
      f.progress({"--format=xapi", "--xapi-actor=student42@https://lms.school.example"});
  ASSERT_EQ(run.status, 0) << run.err;
  const json statements = json::parse(run.out);
  // Each paper gives 24 answers and then its verdict, so the verdicts stand at 24 and 49.
  ASSERT_EQ(statements.size(), 50u);
  EXPECT_EQ(statements[0]["actor"]["account"],
            json({{"homePage", "https://lms.school.example"}, {"name", "student42"}}));
  // Index 2 is question 3, the one answered 3 where 2 is correct.
  EXPECT_EQ(statements[2]["result"]["success"], false);
  EXPECT_EQ(statements[2]["result"]["response"], "3");
  EXPECT_EQ(statements[24]["verb"]["id"], "http://adlnet.gov/expapi/verbs/failed");
  EXPECT_EQ(statements[24]["result"]["score"]["raw"], 2);
  EXPECT_EQ(statements[49]["verb"]["id"], "http://adlnet.gov/expapi/verbs/passed");
  EXPECT_EQ(statements[49]["result"]["score"]["raw"], 24);
  // The bank's id is made from its title, percent-encoded byte by byte in UTF-8: four characters
  // of three bytes each.
  EXPECT_EQ(statements[49]["object"]["id"], "urn:drel:bank:%E8%BC%B8%E5%87%BA%E8%A9%A6%E9%A8%93");
}

TEST(RecordExport, OptionsThatDoNotGoTogether) {
  Fixture f;
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // The messages are matched by a part of their text, and each bad combination must exit with
  // status 2.
  const Case cases[] = {
      {{"--format=xapi"}, "--format=xapi needs the learner"},
      {{"--format=csv", "--xapi-actor=mailto:a@b.example"}, "--xapi-actor is for --format=xapi"},
      {{"--format=xapi", "--xapi-actor=learner"}, "--xapi-actor takes mailto:ADDRESS or "},
      {{"--format=xml"}, "--format takes text, json, csv or xapi, not 'xml'"},
  };
  for (const Case& c : cases) {
    const test_support::DrelRun run = f.progress(c.args);
    EXPECT_EQ(run.status, 2) << c.args[0];
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
  // Run without progress(), which would add the --progress whose absence is tested here.
  const test_support::DrelRun alone =
      run_drel({"--format=csv", "--keys=esc"}, {"LANGUAGE=C", "LC_ALL=C.UTF-8"});
  EXPECT_EQ(alone.status, 2);
  EXPECT_NE(alone.err.find("--format is for --progress"), std::string::npos);
  // In Japanese under a Japanese locale.
  const test_support::DrelRun ja =
      run_drel({"--progress", "--history=" + f.history, "--format=xapi"},
               {"LANGUAGE=ja", "LC_ALL=ja_JP.UTF-8"});
  EXPECT_EQ(ja.status, 2);
  // The option's name stays the same in any language, while the English wording around it must be
  // gone.
  EXPECT_NE(ja.err.find("--xapi-actor"), std::string::npos);
  EXPECT_EQ(ja.err.find("needs the learner"), std::string::npos) << ja.err;
}

}  // namespace
