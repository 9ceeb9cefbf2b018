// The learner's record through the real drel binary: scripted papers with --history=FILE, read
// back with the record's reader and compared with what the fixture bank says.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "host/record/bank_variants.h"
#include "host/record/paper_record.h"
#include "tests/drill/fixture_bank.h"
#include "tests/support/drel_binary.h"

namespace {

using drill_test::BankBuilder;
using test_support::run_drel;
using test_support::TempFolder;

// Three variants of every question; variant v has answer v and the text "Qnn Vv".
std::string three_variant_bank() {
  BankBuilder bank("記録試験");
  for (int v = 1; v <= 3; ++v) {
    for (int q = 1; q <= 24; ++q) {
      char text[16];
      std::snprintf(text, sizeof text, "Q%02d V%d", q, v);
      bank.variant(q, static_cast<char>('0' + v), {text});
    }
  }
  return bank.bytes();
}

struct Fixture {
  TempFolder folder;
  std::string bank = folder.write("bank.txt", three_variant_bank()).string();
  std::string history = folder.host_path("history.jsonl");

  test_support::DrelRun drel(const std::string& keys, std::vector<std::string> more = {}) {
    std::vector<std::string> args = {"--keys=" + keys, "--dump=/dev/null", "--history=" + history,
                                     "/F" + bank};
    args.insert(args.end(), more.begin(), more.end());
    return run_drel(args, {"LANGUAGE=C", "LC_ALL=C.UTF-8"});
  }
  record::History records() const {
    record::History h;
    std::string error;
    EXPECT_TRUE(record::read_history_file(history, h, &error)) << error;
    EXPECT_TRUE(h.warnings.empty());
    return h;
  }
};

TEST(History, APracticePaperAsTheBankSaysIt) {
  Fixture f;
  // Practice set 2: question 1 answered 2 (right), question 2 answered 3 (wrong), Help on
  // question 3 before answering it 2, question 4 answered 1 after Help showed its answer while it
  // was answered 2; question 5 visited only (and
  // question 6 passed on the way back to it); the rest never shown.
  const auto run = f.drel("2,down,3,down,help,2,down,2,help,1,down,down,up,f1,q", {"/Q2"});
  ASSERT_EQ(run.status, 0) << run.err;
  const record::History h = f.records();
  ASSERT_EQ(h.records.size(), 1u);
  const record::PaperRecord& p = h.records[0];
  EXPECT_EQ(p.mode, 2);
  EXPECT_EQ(p.bank_title, "記録試験");
  EXPECT_EQ(p.bank_path, f.bank);
  EXPECT_EQ(p.frontend, "headless");
  EXPECT_FALSE(p.review);
  EXPECT_EQ(p.regulations, 2);
  EXPECT_EQ(p.engineering, 0);
  EXPECT_FALSE(p.passed);
  struct Expect {
    int chosen, correct;
    bool right, revealed;
  } expect[] = {{2, 2, true, false},
                {3, 2, false, false},
                {2, 2, true, true},
                {1, 2, false, true},
                {0, 2, false, false}};
  const record::BankVariants bank = *record::bank_variants(three_variant_bank());
  for (int q = 0; q < 5; ++q) {
    const record::QuestionRecord& r = p.questions[static_cast<size_t>(q)];
    EXPECT_EQ(r.number, q + 1);
    EXPECT_EQ(r.variant, 2) << q;
    EXPECT_EQ(r.variant_id, bank.questions[static_cast<size_t>(q)][1].id) << q;
    EXPECT_EQ(r.chosen, expect[q].chosen) << q;
    EXPECT_EQ(r.correct, expect[q].correct) << q;
    EXPECT_EQ(r.right, expect[q].right) << q;
    EXPECT_EQ(r.revealed, expect[q].revealed) << q;
  }
  EXPECT_EQ(p.questions[5].variant, 2);  // shown on the way back to question 5, unanswered
  for (size_t q = 6; q < 24; ++q) {
    EXPECT_EQ(p.questions[q].variant, std::nullopt) << q;  // never shown
    EXPECT_EQ(p.questions[q].variant_id, std::nullopt) << q;
    EXPECT_EQ(p.questions[q].chosen, 0);
    EXPECT_EQ(p.questions[q].correct, 2);  // the red box of the marked sheet
    EXPECT_FALSE(p.questions[q].right);
  }
}

TEST(History, AnExaminationPaperOfRandomVariants) {
  Fixture f;
  // At 10:20:30 every question draws the same number: the C library's first rand() after
  // srand(20 + 30), modulo its three variants.
  const uint32_t r = ((50u * 214013u + 2531011u) >> 16) & 0x7FFF;
  const int variant = static_cast<int>(r % 3) + 1;
  std::string keys;
  for (int q = 0; q < 24; ++q)
    keys += std::string(q % 2 ? "1" : std::to_string(variant)) + ",down,";
  const auto run = f.drel(keys + "f1,q", {"--clock=10:20:30"});
  ASSERT_EQ(run.status, 0) << run.err;
  const record::History h = f.records();
  ASSERT_EQ(h.records.size(), 1u);
  const record::PaperRecord& p = h.records[0];
  EXPECT_EQ(p.mode, 0);
  const record::BankVariants bank = *record::bank_variants(three_variant_bank());
  int right = 0;
  for (size_t q = 0; q < 24; ++q) {
    EXPECT_EQ(p.questions[q].variant, variant) << q;
    EXPECT_EQ(p.questions[q].variant_id, bank.questions[q][static_cast<size_t>(variant - 1)].id);
    EXPECT_EQ(p.questions[q].correct, variant) << q;
    EXPECT_EQ(p.questions[q].chosen, q % 2 ? 1 : variant) << q;
    right += p.questions[q].right ? 1 : 0;
  }
  EXPECT_EQ(p.regulations + p.engineering, right);
}

TEST(History, APaperMarkedAgainAfterChangesAndANewPaper) {
  Fixture f;
  // Marked; marked again unchanged (no record); question 1 changed and marked again; a new
  // paper (Tab) marked.
  const auto run = f.drel("2,f1,a,1,space,tab,1,f1,q", {"/Q1"});
  ASSERT_EQ(run.status, 0) << run.err;
  const record::History h = f.records();
  ASSERT_EQ(h.records.size(), 3u);
  EXPECT_EQ(h.records[0].paper, h.records[1].paper);
  EXPECT_NE(h.records[1].paper, h.records[2].paper);
  EXPECT_FALSE(h.records[0].questions[0].right);
  EXPECT_FALSE(h.records[0].questions[0].revealed);
  EXPECT_TRUE(h.records[1].questions[0].right);
  EXPECT_TRUE(h.records[1].questions[0].revealed);  // changed after the answers were shown
  EXPECT_FALSE(h.records[1].questions[1].revealed);
  EXPECT_TRUE(h.records[2].questions[0].right);
  EXPECT_FALSE(h.records[2].questions[0].revealed);
}

TEST(History, HeadlessWritesNoRecordUnlessAsked) {
  TempFolder folder;
  const std::string bank = folder.write("bank.txt", three_variant_bank()).string();
  const auto run =
      run_drel({"--keys=1,f1,q", "--dump=/dev/null", "/F" + bank},
               {"XDG_STATE_HOME=" + folder.host_path("state"), "HOME=" + folder.host_path("home")});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "state"));
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "home"));
  const auto off = run_drel({"--keys=1,f1,q", "--dump=/dev/null", "--history=off", "/F" + bank});
  EXPECT_EQ(off.status, 0) << off.err;
}

TEST(History, TwoDrelsAppendingAtOnceKeepEveryRecord) {
  Fixture f;
  std::string keys;
  for (int i = 0; i < 40; ++i) keys += "1,f1,tab,";
  keys += "q";
  pid_t children[2];
  for (pid_t& child : children) {
    child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) _exit(f.drel(keys, {"/Q1"}).status);
  }
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  EXPECT_EQ(f.records().records.size(), 80u);
}

TEST(History, ARecordThatCannotBeWrittenIsSaidAtTheEnd) {
  Fixture f;
  test_support::ChildSetup setup;
  setup.file_size_limit = 1000;  // less than one record: a full disk to the history's writer
  const auto run =
      run_drel({"--keys=1,f1,2,f1,q", "--history=" + f.history, "/F" + f.bank, "--dump=/dev/null"},
               {"LANGUAGE=C"}, setup);
  EXPECT_EQ(run.status, 5);
  // Said once, at the end; the drill went on to the second marking and quit.
  const std::string message = "drel: cannot write " + f.history + ": File too large\n";
  EXPECT_EQ(run.err, message);
  std::error_code error;
  EXPECT_EQ(std::filesystem::file_size(f.history, error), 0u);
  // A symbolic link planted at the history's name is not followed.
  TempFolder other;
  other.write("target", "kept\n");
  std::filesystem::create_symlink(other.path() / "target", f.folder.path() / "link.jsonl");
  const auto link = run_drel({"--keys=1,f1,q", "--dump=/dev/null",
                              "--history=" + f.folder.host_path("link.jsonl"), "/F" + f.bank});
  EXPECT_EQ(link.status, 5);
  EXPECT_EQ(other.read("target"), "kept\n");
}

TEST(History, ProgressAsTextAndJson) {
  Fixture f;
  ASSERT_EQ(f.drel("1,f1,tab,2,down,2,f1,q", {"/Q2"}).status, 0);
  // A damaged line is skipped with a warning and left in the file.
  {
    FILE* out = std::fopen(f.history.c_str(), "a");
    std::fputs("{\"time\": 12\n", out);
    std::fclose(out);
  }
  const auto text = run_drel({"--progress", "--history=" + f.history, "/F" + f.bank},
                             {"LANGUAGE=C", "TERM=dumb"});
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_NE(text.out.find("Recent papers"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("記録試験  practice 2  法規  2/12  工学  0/12  failed"),
            std::string::npos)
      << text.out;
  EXPECT_NE(text.out.find("Papers: 2, passed: 0 (0%)"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("▁"), std::string::npos);
  EXPECT_EQ(text.out.find('\x1b'), std::string::npos);  // no colours but on a terminal
  EXPECT_NE(text.err.find("skipped a damaged record (line 3: "), std::string::npos) << text.err;
  const auto json =
      run_drel({"--progress", "--format=json", "--history=" + f.history, "/F" + f.bank});
  ASSERT_EQ(json.status, 0) << json.err;
  const nlohmann::json j = nlohmann::json::parse(json.out);
  EXPECT_EQ(j["papers"], 2);
  EXPECT_EQ(j["recent"].size(), 2u);
  EXPECT_EQ(j["recent"][0]["regulations"], 2);  // newest first
  EXPECT_EQ(j["days"].size(), 1u);
  EXPECT_EQ(j["review"]["questions"].size(), 24u);
  // In Japanese.
  const auto ja = run_drel({"--progress", "--history=" + f.history, "/F" + f.bank},
                           {"LANGUAGE=ja", "LC_ALL=ja_JP.UTF-8", "TERM=dumb"});
  EXPECT_NE(ja.out.find("最近の答案"), std::string::npos) << ja.out;
  std::string file;
  {
    FILE* in = std::fopen(f.history.c_str(), "r");
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) file.append(buffer, n);
    std::fclose(in);
  }
  EXPECT_NE(file.find("{\"time\": 12\n"), std::string::npos);
}

}  // namespace
