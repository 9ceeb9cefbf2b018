// The real drel-bank binary: exit statuses, what it prints, and what it writes or leaves alone.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>

#include "bank_fixture.h"

namespace drel_bank::testing {
namespace {

struct CliRun {
  int status = -1;
  std::string output;  // standard output and standard error together
};

CliRun drel_bank(const std::string& arguments, const std::string& locale = "C") {
  const std::string command =
      "LC_ALL=" + locale + " " + DREL_BANK_BINARY + " " + arguments + " 2>&1";
  CliRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

const std::string sample = std::string(DREL_DATA_DIR) + "/Drel.txt";

TEST(DrelBankCli, CheckExitStatuses) {
  FixtureBank warned = base_bank();
  warned.line(2) = line40("?Q01.0");
  const std::string warned_path = write_temp_file("warned.txt", warned.file());
  FixtureBank broken = base_bank();
  broken.line(3).pop_back();
  const std::string broken_path = write_temp_file("broken.txt", broken.file());

  CliRun clean = drel_bank("check --strict " + sample);
  EXPECT_EQ(clean.status, 0);
  EXPECT_EQ(clean.output, "0 errors, 0 warnings in 1 file\n");

  EXPECT_EQ(drel_bank("check " + warned_path).status, 0);
  CliRun strict = drel_bank("check --strict " + warned_path);
  EXPECT_EQ(strict.status, 1);
  EXPECT_NE(strict.output.find(warned_path +
                               ":2:6: warning: answer 0: this variant has no correct answer\n"),
            std::string::npos);

  CliRun both = drel_bank("check " + sample + " " + broken_path);
  EXPECT_EQ(both.status, 1);
  EXPECT_NE(both.output.find(broken_path + ":3:40: error: line is 39 bytes long"),
            std::string::npos);
  EXPECT_NE(both.output.find("1 error, 0 warnings in 2 files\n"), std::string::npos);

  EXPECT_EQ(drel_bank("check").status, 2);
  EXPECT_EQ(drel_bank("check /nonexistent/bank.txt").status, 2);
}

TEST(DrelBankCli, SpeaksJapaneseInAJapaneseLocale) {
  FixtureBank broken = base_bank();
  broken.line(3).pop_back();
  const std::string path = write_temp_file("broken_ja.txt", broken.file());
  CliRun run = drel_bank("check " + path, "ja_JP.UTF-8");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find(path + ":3:40: エラー: 行の長さが 39 バイトです"), std::string::npos);
  EXPECT_NE(run.output.find("エラー 1 件、警告 0 件 (1 ファイル)"), std::string::npos);
}

TEST(DrelBankCli, BuildWritesNothingOnError) {
  const std::string target = write_temp_file("target.txt", "old bank");
  const std::string source = write_temp_file("long.src.txt", "T\n" + std::string(41, 'x') + "\n");
  CliRun run = drel_bank("build " + source + " -o " + target);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find(source + ":2:41: error: line is 41 bytes in Shift-JIS"),
            std::string::npos);
  EXPECT_EQ(read_file(target), "old bank");

  const std::string fresh = target + ".new";
  remove_at_exit(fresh);
  std::remove(fresh.c_str());
  EXPECT_EQ(drel_bank("build " + source + " -o " + fresh).status, 1);
  EXPECT_FALSE(file_exists(fresh));
}

TEST(DrelBankCli, SourceAndBuildRoundTripTheSampleBank) {
  const std::string source = write_temp_file("round.src.txt", "");
  const std::string bank = write_temp_file("round.txt", "");
  ASSERT_EQ(drel_bank("source " + sample + " -o " + source).status, 0);
  CliRun built = drel_bank("build " + source + " -o " + bank);
  EXPECT_EQ(built.status, 0) << built.output;
  EXPECT_EQ(read_file(bank), read_file(sample));
}

TEST(DrelBankCli, ShowFallsBackToTheLastVariantForAHighSet) {
  FixtureBank bank = base_bank();
  bank.add("?Q05.2");
  bank.add("二つめの変種の本文");
  bank.add("--");
  const std::string path = write_temp_file("show.txt", bank.file());
  CliRun run = drel_bank("show " + path + " --question 5 --set 3");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output,
            "【 問 5 】 《 法規 》  variant 2 of 2, line 74  【 練習Ｃ 】\n"
            " +" +
                std::string(40, '-') +
                "\n"
                " |二つめの変種の本文" +
                std::string(22, ' ') +
                "\n"
                " +" +
                std::string(40, '-') +
                "\n"
                "answer: 2\n");
  CliRun first = drel_bank("show " + path + " --question=5 --variant=1");
  EXPECT_NE(first.output.find("variant 1 of 2, line 14"), std::string::npos);
  EXPECT_EQ(drel_bank("show " + path + " --question 5 --variant 3").status, 2);
  EXPECT_EQ(drel_bank("show " + path + " --question 25").status, 2);
}

TEST(DrelBankCli, HelpForEveryCommand) {
  for (const char* command : {"", "check ", "build ", "source ", "show "}) {
    CliRun run = drel_bank(std::string(command) + "--help");
    EXPECT_EQ(run.status, 0) << command;
    EXPECT_EQ(run.output.rfind("Usage: drel-bank", 0), 0u) << command;
  }
  EXPECT_EQ(drel_bank("-h").output.rfind("Usage: drel-bank", 0), 0u);
  for (const char* option : {"--version", "-V"}) {
    CliRun run = drel_bank(option);
    EXPECT_EQ(run.status, 0) << option;
    EXPECT_EQ(run.output, "drel-bank " DREL_PACKAGE_VERSION "\n") << option;
  }
}

}  // namespace
}  // namespace drel_bank::testing
