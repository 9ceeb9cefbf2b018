// The real drel-bank binary: exit statuses, what it prints, and what it writes or leaves alone.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <clocale>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "bank_fixture.h"
#include "base/charset/visible_text.h"
#include "tests/support/drel_binary.h"
#include "tests/support/terminal_columns.h"
#include "tools/drel_bank/shift_jis.h"

namespace drel_bank::testing {
namespace {

// Runs the built drel-bank program as a child process and judges it from outside: by its exit
// status, its text and the files it leaves. A test prepares its input as a FixtureBank, a
// temporary file or the sample bank, hands a command line to drel_bank(), and compares the CliRun
// that comes back. The statuses expected here are 0 for success, 1 for input that is refused, 2
// for a command line or an input that cannot be used, and 5 for output that cannot be written. The
// last tests also carry the tool's results further, back through a round trip or into the drill
// itself.
struct CliRun {
  int status = -1;
  std::string output;  // standard output and standard error together
};

// Standard output and standard error together, or standard error alone when standard output
// goes to `stdout_to`.
CliRun drel_bank(const std::string& arguments, const std::string& locale = "C",
                 const std::string& stdout_to = "") {
  // The string goes through the shell, so arguments are split and expanded there, and a caller
  // must quote whatever has spaces or special characters. The order of the redirections matters:
  // "2>&1 >file" first points standard error at the pipe and then moves standard output away, so
  // the pipe carries standard error alone. Written the other way round, both would end in the
  // file.
  const std::string command = "LC_ALL=" + locale + " " + DREL_BANK_BINARY + " " + arguments +
                              (stdout_to.empty() ? " 2>&1" : " 2>&1 >" + stdout_to);
  CliRun run;
  // If the pipe cannot be opened, the run keeps status -1 and an empty output. No exit status is
  // negative, so a test that expects a status then fails instead of passing by chance.
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
  // The loop above reads to the end of the pipe before this call. Closing earlier could end a
  // child that is still writing, and its status would then tell of the closed pipe rather than of
  // the command.
  const int status = pclose(pipe);
  // pclose gives a wait status, not an exit status: exit 2 has to be unpacked with WEXITSTATUS. An
  // end by a signal becomes -1, which matches none of the expected statuses.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// The tests share this bank as a reference and only read it. A test that names a bank as its own
// output works on a copy, as the self-overwrite test does.
const std::string sample = std::string(DREL_DATA_DIR) + "/Drel.txt";

TEST(DrelBankCli, CheckExitStatuses) {
  FixtureBank warned = base_bank();
  // In "?Q01.0" the answer digit is the sixth character, hence the position 2:6 expected below. An
  // answer of 0 is a warning and not an error, so the same file gives status 0 plainly and 1 with
  // --strict.
  warned.line(2) = line40("?Q01.0");
  const std::string warned_path = write_temp_file("warned.txt", warned.file());
  FixtureBank broken = base_bank();
  // One byte short of the 40 a bank line has. The error is placed at column 40, the first missing
  // byte, and tells the length found, 39.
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

  // The sound bank comes first and the broken one second: one bad file is enough for status 1, and
  // the summary counts over both files.
  CliRun both = drel_bank("check " + sample + " " + broken_path);
  EXPECT_EQ(both.status, 1);
  EXPECT_NE(both.output.find(broken_path + ":3:40: error: line is 39 bytes long"),
            std::string::npos);
  EXPECT_NE(both.output.find("1 error, 0 warnings in 2 files\n"), std::string::npos);

  // Status 2 keeps "could not check" apart from "checked and found errors", which is 1. No file at
  // all and a file that cannot be opened both count as the former.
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

// The system's reason for a failure in the user's language too, never as question marks.
TEST(DrelBankCli, SystemReasonsInTheLanguageOfTheLocale) {
  // Probes for the locale in the test's own process, without changing the process-wide one. A
  // system that lacks it skips the test, since there would be no Japanese reason to compare with.
  locale_t japanese = newlocale(LC_ALL_MASK, "ja_JP.UTF-8", static_cast<locale_t>(0));
  if (japanese == static_cast<locale_t>(0)) GTEST_SKIP() << "no ja_JP.UTF-8 locale";
  // The text belongs to the C library, so it is copied into a string before the locale is freed.
  const std::string reason = strerror_l(ENOENT, japanese);
  freelocale(japanese);
  CliRun run = drel_bank("check /nonexistent/x.txt", "ja_JP.UTF-8");
  EXPECT_EQ(run.status, 2) << run.output;
  EXPECT_NE(run.output.find("/nonexistent/x.txt が読めません: " + reason + "\n"), std::string::npos)
      << run.output;
  // Neither the path nor the expected sentence holds a question mark, so one in the output could
  // come only from characters lost in a conversion.
  EXPECT_EQ(run.output.find('?'), std::string::npos) << run.output;
}

// The language is gettext's choice from the environment, as for every program: its catalogue
// under a Japanese locale (LC_ALL, LC_MESSAGES, LANG, and LANGUAGE's list when a locale is set),
// English where the locale is C or not a locale of this system.
TEST(DrelBankCli, TheLanguageIsGettextsChoice) {
  // Each case gives the variables set for the child and whether the Japanese catalogue is
  // expected. An empty "LC_ALL=" counts as unset, which lets LC_MESSAGES and then LANG decide.
  struct Case {
    const char* environment;
    bool japanese;
  } cases[] = {
      {"LC_ALL=ja_JP.UTF-8", true},
      {"LC_ALL= LC_MESSAGES= LANG=ja_JP.UTF-8", true},
      {"LC_ALL= LANG=ja_JP.UTF-8 LC_MESSAGES=C", false},
      {"LC_ALL=ja_JP.UTF-8 LANGUAGE=fr:ja", true},
      {"LC_ALL=C LANGUAGE=ja", false},
      {"LC_ALL=ja", false},  // no such locale: C
  };
  for (const Case& c : cases) {
    // drel_bank() sets LC_ALL itself, so this test builds its own command. "env -u LANGUAGE" drops
    // a value inherited from whoever runs the tests, and the assignments after it are applied
    // later, so a case can still set LANGUAGE again. "check" without a file is a short way to get
    // a message that is translated.
    const std::string command =
        std::string("env -u LANGUAGE ") + c.environment + " " + DREL_BANK_BINARY + " check 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    pclose(pipe);
    // rfind with position 0 tests for a prefix: it gives 0 when the output starts with the text
    // and npos otherwise. The same form is used in the tests below.
    EXPECT_EQ(output.rfind(c.japanese ? "drel-bank: 検査するファイルがありません"
                                      : "drel-bank: no file to check",
                           0),
              0u)
        << c.environment << ": " << output;
  }
}

TEST(DrelBankCli, BuildWritesNothingOnError) {
  const std::string target = write_temp_file("target.txt", "old bank");
  const std::string source = write_temp_file("long.src.txt", "T\n" + std::string(41, 'x') + "\n");
  CliRun run = drel_bank("build " + source + " -o " + target);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find(source + ":2:41: error: line is 41 bytes in Shift-JIS"),
            std::string::npos);
  // The old content proves that the target was neither truncated nor replaced. Opening it for
  // writing before the source had been checked would already have emptied it.
  EXPECT_EQ(read_file(target), "old bank");

  const std::string fresh = target + ".new";
  remove_at_exit(fresh);
  // The path must be free before the run, or the check that the failed build created nothing would
  // see a file left from earlier.
  std::remove(fresh.c_str());
  EXPECT_EQ(drel_bank("build " + source + " -o " + fresh).status, 1);
  EXPECT_FALSE(file_exists(fresh));
}

TEST(DrelBankCli, AnOutputThatCannotBeWrittenIsStatus5AndLeavesTheTarget) {
  const std::string source = write_temp_file("five.src.txt", "");
  // The source comes from the sample bank and builds without errors, so in the cases below the
  // output alone is what can fail. ASSERT stops the test here if that does not hold.
  ASSERT_EQ(drel_bank("source " + sample + " -o " + source).status, 0);
  const std::string folder = write_temp_file("five.dir", "") + ".d";
  remove_at_exit(folder);
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  struct Case {
    std::string command;
    std::string message;
  };
  // /dev/full accepts being opened and fails each write with ENOSPC, while a path below a missing
  // folder fails with ENOENT. The strerror texts are made in this process and match because the
  // child runs in the C locale. An existing folder as target has a wording of its own instead of a
  // system reason.
  const Case cases[] = {
      {"build " + source + " -o /dev/full",
       "/dev/full: error: cannot write the file: " + std::string(std::strerror(ENOSPC))},
      {"source " + sample + " -o /dev/full",
       "/dev/full: error: cannot write the file: " + std::string(std::strerror(ENOSPC))},
      {"build " + source + " -o " + folder,
       folder + ": error: cannot write the file: it is a folder"},
      {"build " + source + " -o " + folder + "/no/such.txt",
       folder + "/no/such.txt: error: cannot write the file: " + std::strerror(ENOENT)},
      {"new " + folder + "/no/such.src.txt",
       folder + "/no/such.src.txt: error: cannot write the file: " + std::strerror(ENOENT)},
  };
  for (const Case& c : cases) {
    CliRun run = drel_bank(c.command);
    EXPECT_EQ(run.status, 5) << c.command;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
  }
  // rmdir succeeds only on an empty folder, so this shows both that the folder was not replaced
  // and that no temporary file was left inside it.
  EXPECT_EQ(rmdir(folder.c_str()), 0) << "the folder is empty and still a folder";
  // A device is written through.
  EXPECT_EQ(drel_bank("build " + source + " -o /dev/null").status, 0);
}

TEST(DrelBankCli, SourceAndBuildRoundTripTheSampleBank) {
  const std::string source = write_temp_file("round.src.txt", "");
  const std::string bank = write_temp_file("round.txt", "");
  ASSERT_EQ(drel_bank("source " + sample + " -o " + source).status, 0);
  CliRun built = drel_bank("build " + source + " -o " + bank);
  EXPECT_EQ(built.status, 0) << built.output;
  // The comparison is of bytes: text, padding and line ends must all come back as they were.
  EXPECT_EQ(read_file(bank), read_file(sample));
}

TEST(DrelBankCli, ShowFallsBackToTheLastVariantForAHighSet) {
  FixtureBank bank = base_bank();
  bank.add("?Q05.2");
  bank.add("二つめの変種の本文");
  bank.add("--");
  const std::string path = write_temp_file("show.txt", bank.file());
  // Question 5 has two variants, so set 3 has none of its own and gets the second. Asking for
  // --variant 3 by number is status 2 instead, because that names one exact variant.
  CliRun run = drel_bank("show " + path + " --question 5 --set 3");
  EXPECT_EQ(run.status, 0);
  // The frame is 40 columns wide. The text has nine full-width characters, which take 18 columns,
  // so 22 spaces follow before the line ends.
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

// Every help text fits a terminal of 80 columns, in both languages.
TEST(DrelBankCli, HelpFitsEightyColumns) {
  for (const char* command :
       {"", "check", "build", "source", "fix", "show", "new", "list", "package"}) {
    for (const char* locale : {"C", "ja_JP.UTF-8"}) {
      const CliRun help = drel_bank(std::string("help ") + command, locale);
      EXPECT_EQ(help.status, 0);
      size_t start = 0;
      int row = 0;
      while (start < help.output.size()) {
        size_t end = help.output.find('\n', start);
        // A last line without a line end is measured too; start then moves past the size and the
        // loop ends.
        if (end == std::string::npos) end = help.output.size();
        const std::string line = help.output.substr(start, end - start);
        ++row;
        // Width is counted in terminal columns and not in bytes: a Japanese character usually
        // takes three bytes in UTF-8 but two columns, so a byte count would refuse lines that fit.
        EXPECT_LE(test_support::terminal_columns(line), 80)
            << "drel-bank help " << command << " (" << locale << ") line " << row << ": " << line;
        start = end + 1;
      }
    }
  }
}

TEST(DrelBankCli, HelpForEveryCommand) {
  for (const char* command :
       {"", "check ", "build ", "source ", "show ", "new ", "list ", "package "}) {
    // The empty entry gives plain "--help". The others check that the option after a command is
    // taken as a request for help even though the command's own arguments are missing.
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

TEST(DrelBankCli, ReadsOnlyRegularFilesOfABanksSize) {
  const std::string folder = write_temp_file("folder", "");
  // write_temp_file leaves a file at this path, and mkdir fails on a name that exists, so the file
  // goes first.
  std::remove(folder.c_str());
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  const std::string fifo = folder + "/fifo";
  // No process writes to this FIFO. A plain blocking open would wait for a writer without end, so
  // a tool that opened it like a normal file would hang here instead of failing.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  remove_at_exit(fifo);
  const std::string huge = folder + "/huge.txt";
  std::filesystem::resize_file(write_temp_file("huge.txt", ""), 0);
  {
    FILE* f = std::fopen(huge.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
  }
  // 64 MiB is 67108864 bytes, eight times the limit of 8388608 named in the message below.
  std::filesystem::resize_file(huge, 64u << 20);  // sparse: no disk is used
  remove_at_exit(huge);
  const std::vector<std::pair<std::string, std::string>> inputs = {
      {folder, "it is a directory"},
      {fifo, "it is a FIFO, not a regular file"},
      {"/dev/zero", "it is a device, not a regular file"},
      {huge, "it is larger than 8388608 bytes, more than a bank can hold"},
  };
  const std::string out = folder + "/out.txt";
  remove_at_exit(out);
  // Each input is tried with five commands, so the refusal and its wording have to be the same
  // whichever command reads the bank.
  for (const auto& [path, reason] : inputs) {
    for (const std::string& command :
         {"check " + path, "build " + path + " -o " + out, "source " + path, "list " + path,
          "show " + path + " --question 1"}) {
      const CliRun run = drel_bank(command);
      EXPECT_EQ(run.status, 2) << command;
      EXPECT_NE(run.output.find("drel-bank: cannot read " + path + ": " + reason + "\n"),
                std::string::npos)
          << command << "\n"
          << run.output;
    }
  }
  // The build runs above named this output, and a refused input must not create it.
  EXPECT_FALSE(file_exists(out));
}

TEST(DrelBankCli, AFailedStandardOutputIsAnError) {
  for (const std::string& command :
       {"source " + sample, "list " + sample, "check " + sample, "show " + sample + " --question 1",
        std::string("--help"), std::string("--version")}) {
    // Standard output goes to a device on which writes fail, and the CliRun holds what came on
    // standard error. The short --help and --version texts matter here: buffered output can fail
    // as late as the final flush, after every print has seemed to succeed.
    const CliRun run = drel_bank(command, "C", "/dev/full");
    EXPECT_EQ(run.status, 5) << command;
    EXPECT_EQ(run.output.rfind("drel-bank: cannot write to standard output: ", 0), 0u)
        << command << ": " << run.output;
  }
}

TEST(DrelBankCli, CheckWarnsAboutNamesThatMsDosOpensAsDevices) {
  const std::string bank = read_file(sample);
  const std::string folder = write_temp_file("devices", "");
  std::remove(folder.c_str());
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  // The second value is the device the name opens, empty where no warning is expected. Letter case
  // does not count, and the part before the first dot decides: "nul.bank.txt" is NUL, while
  // "console.txt" only begins like CON. COM5 and LPT4 mark the ends of the ranges, as COM4 and
  // LPT3 still warn.
  const std::vector<std::pair<std::string, std::string>> names = {
      {"CON.TXT", "CON"},   {"aux.txt", "AUX"},   {"Prn", "PRN"},       {"nul.bank.txt", "NUL"},
      {"com1.txt", "COM1"}, {"COM4.TXT", "COM4"}, {"lpt3.txt", "LPT3"}, {"com5.txt", ""},
      {"lpt4.txt", ""},     {"console.txt", ""},  {"Drel.txt", ""},
  };
  for (const auto& [name, device] : names) {
    const std::string path = folder + "/" + name;
    // The content is the sample bank, which passes --strict under its own name, so the file name
    // alone can cause a warning. The stream is a temporary and is closed at the end of the
    // statement, before the tool reads the file.
    std::ofstream(path, std::ios::binary) << bank;
    remove_at_exit(path);
    const CliRun run = drel_bank("check --strict " + path);
    if (device.empty()) {
      EXPECT_EQ(run.status, 0) << name << run.output;
    } else {
      EXPECT_EQ(run.status, 1) << name;
      EXPECT_NE(run.output.find(path + ":1:1: warning: MS-DOS opens the device " + device +
                                " for this name (with any extension)"),
                std::string::npos)
          << name << run.output;
    }
  }
}

TEST(DrelBankCli, ShowReadsTheSetAsTheDrillReadsQ) {
  // The set is taken as a signed 16-bit number. 65537 is 65536 + 1 and so becomes 1; 32767 is the
  // largest value that stays positive, and it gets the last of the three variants because it is
  // above their number. What ends as zero or negative, or is not a number, is status 2 and has no
  // label.
  struct Case {
    const char* set;
    int status;
    const char* label;  // in the first line when shown
  };
  const std::vector<Case> cases = {
      {"1", 0, "variant 1 of 3, line 7  【 練習Ａ 】"},
      {"65537", 0, "variant 1 of 3, line 7  【 練習Ａ 】"},   // 65537 wraps to 1
      {"65539", 0, "variant 3 of 3, line 26  【 練習Ｃ 】"},  // and 65539 to 3
      {"32767", 0, "variant 3 of 3, line 26  【 練習32767 】"},
      {"32768", 2, nullptr},  // -32768: examination mode
      {"65536", 2, nullptr},  // 0
      {"0", 2, nullptr},
      {"x", 2, nullptr},
  };
  for (const Case& c : cases) {
    const CliRun run = drel_bank("show " + sample + " --question 1 --set " + c.set);
    EXPECT_EQ(run.status, c.status) << c.set;
    if (c.label) {
      // The search is kept to the first line, so the same words in the question's text cannot
      // satisfy it.
      EXPECT_NE(run.output.substr(0, run.output.find('\n')).find(c.label), std::string::npos)
          << c.set << ": " << run.output.substr(0, 120);
    }
  }
}

TEST(DrelBankCli, ShowAndSourcePrintOnlyWhatConcernsThemUnlessAsked) {
  // Two warnings in different questions tell apart what each command reports. The runs send
  // standard output to /dev/null, so the text searched is the diagnostics without the question or
  // the source itself.
  FixtureBank bank = base_bank();
  bank.line(2) = line40("?Q01.0");  // a warning in question 1
  bank.line(5) = line40("?Q02.0");  // and one in question 2
  const std::string path = write_temp_file("concern.txt", bank.file());
  const std::string q1 = path + ":2:6: warning: answer 0";
  const std::string q2 = path + ":5:6: warning: answer 0";

  const CliRun shown = drel_bank("show " + path + " --question 2", "C", "/dev/null");
  EXPECT_EQ(shown.status, 0);
  EXPECT_EQ(shown.output.find(q1), std::string::npos) << shown.output;
  EXPECT_NE(shown.output.find(q2), std::string::npos) << shown.output;
  const CliRun all = drel_bank("show " + path + " --question 2 --warnings", "C", "/dev/null");
  EXPECT_NE(all.output.find(q1), std::string::npos) << all.output;

  const CliRun source = drel_bank("source " + path, "C", "/dev/null");
  EXPECT_EQ(source.status, 0);
  // An exact comparison: without --warnings, source is silent on standard error even though the
  // bank has two warnings.
  EXPECT_EQ(source.output, "");
  const CliRun source_all = drel_bank("source --warnings " + path, "C", "/dev/null");
  EXPECT_NE(source_all.output.find(q1), std::string::npos);
  EXPECT_NE(source_all.output.find(q2), std::string::npos);
}

TEST(DrelBankCli, AFileForAnotherCommandIsNamedInOneLine) {
  const std::string source_path = write_temp_file("wrong.src.txt", "");
  ASSERT_EQ(drel_bank("source " + sample + " -o " + source_path).status, 0);
  const CliRun checked = drel_bank("check " + source_path);
  EXPECT_EQ(checked.status, 1);
  // The whole output is compared. A UTF-8 source read as a bank could break the rules on nearly
  // every line, and the reader must get one error for the file and not one for each line.
  EXPECT_EQ(checked.output,
            source_path +
                ":1:1: error: this is a UTF-8 source, not a Shift-JIS bank: \"drel-bank build\" "
                "makes the bank from it, and check checks that bank\n"
                "1 error, 0 warnings in 1 file\n"
                "errors: 1 wrong-file\n");
  const std::string out = write_temp_file("wrong.out.txt", "old");
  const CliRun built = drel_bank("build " + sample + " -o " + out);
  EXPECT_EQ(built.status, 1);
  // Only the first line is compared; the text after it is left open here. Status 1 and the
  // untouched output are checked beside it.
  EXPECT_EQ(built.output.substr(0, built.output.find('\n')),
            sample +
                ":1:1: error: this is a Shift-JIS bank, not a UTF-8 source: \"drel-bank source\" "
                "writes its source, \"drel-bank check\" checks it");
  EXPECT_EQ(read_file(out), "old");
  for (const std::string& command :
       {"source " + source_path, "list " + source_path, "show " + source_path + " --question 1"}) {
    const CliRun run = drel_bank(command);
    EXPECT_EQ(run.status, 1) << command;
    EXPECT_EQ(run.output, "drel-bank: " + source_path +
                              " is a UTF-8 source, not a Shift-JIS bank (\"drel-bank build\" "
                              "makes the bank from it)\n")
        << command;
  }
}

TEST(DrelBankCli, NewWritesASourceThatBuildsAndChecksClean) {
  for (const char* locale : {"C", "ja_JP.UTF-8"}) {
    const std::string source = write_temp_file(std::string("new_") + locale + ".src.txt", "");
    // "new" refuses a path that is taken, so the file made by write_temp_file has to go first. The
    // locale is part of the name, which gives each round its own file.
    std::remove(source.c_str());
    const std::string bank = source + ".bank";
    remove_at_exit(bank);
    const CliRun made = drel_bank("new " + source, locale);
    EXPECT_EQ(made.status, 0) << made.output;
    const CliRun built = drel_bank("build " + source + " -o " + bank, locale);
    EXPECT_EQ(built.status, 0) << built.output;
    // One line says what was written, nothing else.
    const std::string bytes = std::to_string(read_file(bank).size());
    EXPECT_EQ(
        built.output,
        std::string(locale) == "C"
            ? "drel-bank: wrote " + bank + ": 24 questions, 24 variants, " + bytes + " bytes\n"
            : "drel-bank: " + bank + " を書きました (24 問、変種 24 個、" + bytes + " バイト)\n");
    const CliRun checked = drel_bank("check --strict " + bank);
    EXPECT_EQ(checked.status, 0) << checked.output;
    // Never over a file that is there.
    const std::string before = read_file(source);
    // The second run meets the file made by the first. It must report status 1 and leave every
    // byte, since an author may already have edited the file.
    const CliRun again = drel_bank("new " + source, locale);
    EXPECT_EQ(again.status, 1);
    EXPECT_EQ(read_file(source), before);
  }
}

TEST(DrelBankCli, ListShowsEveryQuestionWithItsVariants) {
  FixtureBank bank = base_bank();
  bank.add("?Q05.3");
  bank.add("二つめの変種の本文");
  bank.add("--");
  bank.erase(20, 3);  // question 7
  const std::string path = write_temp_file("list.txt", bank.file());
  const CliRun run = drel_bank("list " + path, "C", "/dev/null");
  EXPECT_EQ(run.status, 1);  // the drill refuses a bank without question 7
  EXPECT_NE(run.output.find("drel-bank: the drill refuses this bank (1 error"), std::string::npos);
  const CliRun table = drel_bank("list " + path + " 2>/dev/null");
  // Question 5 keeps its answer 1 and gains a variant with answer 3, so its row reads "2" variants
  // and "1 3". The first line of the second variant goes on a row of its own under the first.
  const std::string expected_rows =
      "  5  regulations         2  1 3         1: 問05\n"
      "                                        2: 二つめの変種の本文\n"
      "  6  regulations         1  2           1: 問06\n"
      "  7  regulations         0  -          (no variant)\n";
  EXPECT_NE(table.output.find(expected_rows), std::string::npos) << table.output;
  EXPECT_EQ(
      table.output.rfind("  Q  subject      variants  answers    first line of each variant\n", 0),
      0u);
}

TEST(DrelBankCli, JsonDiagnosticsForEditors) {
  FixtureBank bank = base_bank();
  bank.line(2) = line40("?Q01.0");
  const std::string path = write_temp_file("json.txt", bank.file());
  const CliRun checked = drel_bank("check --format=json " + path);
  EXPECT_EQ(checked.status, 0);
  // The exact text is compared, so the order of the keys, the spacing and the absence of a summary
  // line are all part of what an editor can rely on. A warning without --strict leaves the status
  // at 0.
  EXPECT_EQ(checked.output, "[\n  {\"file\": \"" + path +
                                "\", \"line\": 2, \"column\": 6, \"severity\": \"warning\", "
                                "\"code\": \"answer-zero\", \"message\": \"answer 0: this "
                                "variant has no correct answer\"}\n]\n");
  const std::string source = write_temp_file("json.src.txt", "T\n〜\n");
  const std::string out = write_temp_file("json.out.txt", "");
  // The option is given here as two words and above with "=", and both forms must work. In the
  // Japanese locale the message is translated, while the keys, the severity and the code stay as
  // they are, so a program can match on them.
  const CliRun built = drel_bank("build --format json " + source + " -o " + out, "ja_JP.UTF-8");
  EXPECT_EQ(built.status, 1);
  EXPECT_NE(built.output.find("{\"file\": \"" + source +
                              "\", \"line\": 2, \"column\": 1, \"severity\": \"warning\", "
                              "\"code\": \"round-trip\", \"message\": \"\\\"〜\\\" (U+301C) は"),
            std::string::npos)
      << built.output;
  EXPECT_NE(built.output.find("\"code\": \"missing-question\""), std::string::npos);
  EXPECT_EQ(drel_bank("check --format=xml " + path).status, 2);
}

// Replaces the first `from` in the text.
void edit(std::string& text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
}

TEST(DrelBankCli, ABankFromTheTemplateRunsInTheDrillWithEveryLineAsWritten) {
  const std::string source = write_temp_file("tutorial.src.txt", "");
  std::remove(source.c_str());
  const std::string bank = write_temp_file("tutorial.txt", "");
  ASSERT_EQ(drel_bank("new " + source, "ja_JP.UTF-8").status, 0);

  // An author's question 1: a paragraph and answers far longer than a bank line.
  const std::string paragraph =
      "停電作業を行うとき、開路した開閉器に施す措置として、「労働安全衛生規則」"
      "に定められていないものは次のうちどれか。ただし、600Vを超える電路とする。";
  const std::vector<std::string> answers = {
      "(1) 作業中は、開閉器に施錠し、又は通電禁止に関する所要事項を表示すること。",
      "(2) 監視人を置くこと。",
      "(3) 開路した電路が高圧であるときは、検電器具により停電を確認すること。",
      "(4) 開閉器の操作を、作業者以外の者が行えないようにすること（短絡接地を含む）。",
  };
  std::string text = read_file(source);
  edit(text, "問1 (法規) の問題文をここに書きます。", paragraph);
  // Each edit takes the first match in the file. The placeholders of question 1 come first, and
  // once one is replaced the next search still lands in the same question.
  for (int a = 0; a < 4; ++a) {
    edit(text, format("(%d) 選択肢 %d", a + 1, a + 1), answers[static_cast<size_t>(a)]);
  }
  // The answer changes from 1 to 2, and the new header is what the search in the built bank looks
  // for below.
  edit(text, "?Q01.1", "?Q01.2");
  std::ofstream(source, std::ios::binary) << text;

  const CliRun built = drel_bank("build " + source + " -o " + bank);
  ASSERT_EQ(built.status, 0) << built.output;
  EXPECT_EQ(built.output.rfind("drel-bank: wrote " + bank + ": 24 questions, 24 variants, ", 0), 0u)
      << built.output;
  EXPECT_EQ(drel_bank("check --strict " + bank).status, 0);

  // The bank lines of question 1's text, as UTF-8.
  const std::string built_bank = read_file(bank);
  std::vector<std::string> lines;
  const size_t header = built_bank.find("?Q01.2");
  ASSERT_NE(header, std::string::npos);
  // A bank line is 40 bytes and CR LF, 42 in all. Starting 42 bytes after the header skips to the
  // first line of text, and the walk ends at the "--" that closes the variant.
  for (size_t at = header + 42; built_bank.substr(at, 2) != "--"; at += 42) {
    // The 40 bytes leave out the line end. The padding is removed next, as it is not part of what
    // the author wrote.
    std::string line = sjis_line_for_display(built_bank.substr(at, 40));
    while (!line.empty() && line.back() == ' ') line.pop_back();
    lines.push_back(line);
  }
  // The source has five lines, the paragraph and four answers. More than five in the bank proves
  // that wrapping took place, without which the comparisons below would show little.
  ASSERT_GT(lines.size(), 5u);  // wrapped: more bank lines than source lines
  ASSERT_LE(lines.size(), 17u);
  // The source lines are the bank lines joined, the hanging indents left out.
  std::string joined;
  // A continued line starts with four spaces of indent. Dropping exactly these and joining the
  // lines must give the author's text back, with no character lost or doubled where a line was
  // broken.
  for (const std::string& line : lines)
    joined += line.rfind("    ", 0) == 0 ? line.substr(4) : line;
  std::string written = paragraph;
  for (const std::string& a : answers) written += a;
  EXPECT_EQ(joined, written);

  // The drill runs without a screen and with a fixed clock: the keys make it dump its display and
  // then leave. This checks the built bank against the program that uses it and not only against
  // drel-bank's own check.
  const test_support::DrelRun run = test_support::run_drel(
      {"--frontend=headless", "--clock=10:20:30", "--keys=dump,esc", "/F" + bank, "/Q1"});
  ASSERT_EQ(run.status, 0) << run.err;
  for (size_t i = 0; i < lines.size(); ++i) {
    // The first text line stands on row 5 of the dump and the others follow. A row has one space
    // before the text, and the comparison covers that space and the text but not what comes after
    // it on the row.
    const std::string row = dump_row(run.out, 5 + static_cast<int>(i));
    EXPECT_EQ(row.substr(0, 1 + lines[i].size()), " " + lines[i]) << "text line " << i + 1;
  }
}

}  // namespace
}  // namespace drel_bank::testing

namespace drel_bank::testing {
namespace {

// What drel-bank says when a bank, a definition file or a command is not what the user thinks,
// in both languages: each case's status and a line its output holds.
TEST(DrelBankCli, SaysWhatHappenedAndWhatToDo) {
  FixtureBank lf = base_bank();
  // Only the line ends change; the lines keep their 40 bytes. The error therefore points at column
  // 41, just after the text, and fix has 73 ends to repair and nothing to pad or cut. The result
  // is 73 * 42 = 3066 bytes.
  for (std::string& end : lf.ends) end = "\n";
  const std::string lf_bank = write_temp_file("lf.txt", lf.file());
  const std::string fixed = write_temp_file("fixed.txt", "");
  // The first key is a misspelling close to a real one, which brings the "did you mean" hint, and
  // the second is a real key with a value above 15. Both are warnings: status 0 plainly and 1 with
  // --strict.
  const std::string def = write_temp_file("my.def", "BACK_COLOUR_R 2\r\nBACK_COLOR_G 99\r\nB+\r\n");
  const std::string def_source = write_temp_file("zt.src", "");
  const std::string def_built = write_temp_file("zt.def", "");
  const std::string zt = std::string(DREL_DATA_DIR) + "/ZT.def";
  struct Case {
    std::string arguments;
    const char* locale;
    int status;
    std::string line;
  } cases[] = {
      {"check " + lf_bank, "C", 1,
       lf_bank + ":1:41: error: 73 of 73 lines end in LF alone, the first here"},
      {"check " + lf_bank, "ja_JP.UTF-8", 1,
       lf_bank + ":1:41: エラー: 73 行中 73 行の行末が LF だけです (最初はここ)"},
      {"fix " + lf_bank + " -o " + fixed, "C", 0,
       "drel-bank: wrote " + fixed +
           ": 73 lines, 73 line ends made CR LF, 0 lines padded to 40 bytes, 0 cut to 40 bytes, "
           "3066 bytes\n"},
      {"fix " + lf_bank + " -o " + fixed, "ja_JP.UTF-8", 0,
       "drel-bank: " + fixed + " を書きました (73 行。行末を CR LF にした行 73、"},
      {"fix " + lf_bank, "C", 2, "drel-bank: fix needs BANK and -o FIXED\n"},
      {"fix " + zt + " -o " + fixed, "C", 1, "is a definition file, not a bank"},
      {"chek " + lf_bank, "C", 2, "drel-bank: unknown command chek: did you mean check?\n"},
      {"chek " + lf_bank, "ja_JP.UTF-8", 2,
       "drel-bank: 知らないコマンドです: chek (check のことですか?)\n"},
      {"compile " + lf_bank, "C", 2, "drel-bank: unknown command compile\n"},
      {"check --strict " + zt, "C", 0, "0 errors, 0 warnings in 1 file\n"},
      {"check " + def, "C", 0,
       def + ":1:1: warning: unknown key \"BACK_COLOUR_R\": no program reads it, so the line is "
             "passed over (did you mean BACK_COLOR_R?)\n"},
      {"check --strict " + def, "ja_JP.UTF-8", 1,
       def + ":2:13: 警告: BACK_COLOR_G 99 は範囲 (0～15) の外です"},
      {"source " + zt + " -o " + def_source, "C", 0,
       "drel-bank: wrote " + def_source + ": the UTF-8 source of a definition file"},
      {"build " + def_source + " -o " + def_built, "C", 0,
       "drel-bank: wrote " + def_built +
           ": a definition file in Shift-JIS with CR LF, 1076 "
           "bytes\n"},
      {"build " + std::string(DREL_DATA_DIR) + "/Drel.src.txt -o " + fixed, "ja_JP.UTF-8", 0,
       "drel-bank: " + fixed + " を書きました (24 問、変種 72 個、27384 バイト)\n"},
  };
  for (const Case& c : cases) {
    const CliRun run = drel_bank(c.arguments, c.locale);
    EXPECT_EQ(run.status, c.status) << c.arguments << "\n" << run.output;
    EXPECT_NE(run.output.find(c.line), std::string::npos) << c.arguments << "\n" << run.output;
  }
  // One error for the whole file, and the files written are what the drill and MS-DOS read.
  const std::string checked = drel_bank("check " + lf_bank).output;
  // The first and the last match are the same, so there is a single error although all 73 lines
  // have the wrong end.
  EXPECT_EQ(checked.find(": error:"), checked.rfind(": error:")) << checked;
  EXPECT_EQ(read_file(def_built), read_file(zt));
}

// An output that is the file the command reads, by any name, is refused before anything is
// written (status 2, one line naming both); `-o -` is standard output; `new` never replaces a
// file.
TEST(DrelBankCli, AnOutputThatIsItsInputIsRefusedAndMinusIsStandardOutput) {
  const std::string source = write_temp_file("self.src.txt", "");
  ASSERT_EQ(drel_bank("source " + sample + " -o " + source).status, 0);
  const std::string source_text = read_file(source);
  const std::string bank = write_temp_file("self.txt", read_file(sample));
  const std::string link = source + ".link";
  remove_at_exit(link);
  std::remove(link.c_str());
  // The link and the "/./" path below name the source in two other ways. Comparing the names as
  // text would miss both, so the tool has to find out whether they lead to the same file.
  ASSERT_EQ(symlink(source.c_str(), link.c_str()), 0);
  const std::string folder = source.substr(0, source.rfind('/'));
  const std::string dotted = folder + "/./" + source.substr(source.rfind('/') + 1);
  struct Case {
    std::string command, says;
  };
  const Case cases[] = {
      {"build " + source + " -o " + source,
       "drel-bank: -o " + source + " is the same file as the source " + source},
      {"build " + source + " -o " + link, "is the same file as the source"},
      {"build " + source + " -o " + dotted, "is the same file as the source"},
      {"source " + bank + " -o " + bank,
       "drel-bank: -o " + bank + " is the same file as the bank " + bank},
  };
  for (const Case& c : cases) {
    const CliRun run = drel_bank(c.command);
    EXPECT_EQ(run.status, 2) << c.command << "\n" << run.output;
    EXPECT_EQ(run.output.rfind("drel-bank: -o ", 0), 0u) << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(": nothing was written\n"), std::string::npos) << run.output;
  }
  // The status alone would not show an output opened and emptied before the refusal, so the
  // contents are compared as well.
  EXPECT_EQ(read_file(source), source_text);
  EXPECT_EQ(read_file(bank), read_file(sample));

  const std::string out = write_temp_file("minus.out", "");
  // The shell sends standard output to this file and empties it at the start of each run, so it
  // can serve both commands. The bytes must equal those of a normal output file, with no message
  // mixed in.
  ASSERT_EQ(drel_bank("build " + source + " -o -", "C", out).status, 0);
  EXPECT_EQ(read_file(out), read_file(sample));
  ASSERT_EQ(drel_bank("source " + bank + " -o -", "C", out).status, 0);
  EXPECT_EQ(read_file(out), source_text);
  EXPECT_FALSE(file_exists(folder + "/-"));
  // new: a file there already is left alone.
  EXPECT_EQ(drel_bank("new " + source).status, 1);
  EXPECT_EQ(read_file(source), source_text);
}

// Every message that names outside data shows a control and a sequence that is not UTF-8 as
// visible marks; JSON keeps the name exact, escaped, and is valid UTF-8 whatever the source holds.
TEST(DrelBankCli, MessagesShowOutsideDataVisiblyAndJsonIsUtf8) {
  // An escape sequence that sets a terminal's title, ended by BEL, and then the three bytes that
  // would encode the surrogate U+D800, which UTF-8 does not allow. In the commands below it stands
  // in single quotes, because its semicolon would otherwise end the shell command.
  const std::string planted = "\x1b]0;x\x07\xED\xA0\x80";
  const std::string source = write_temp_file("planted.src.txt", "");
  ASSERT_EQ(drel_bank("source " + sample + " -o " + source).status, 0);
  const std::string folder = source.substr(0, source.rfind('/'));
  const std::string fresh = folder + "/new" + planted + ".src.txt";
  remove_at_exit(fresh);
  std::remove(fresh.c_str());
  FixtureBank broken = base_bank();
  broken.line(3).pop_back();
  const std::string refused = write_temp_file("refused" + planted + ".txt", broken.file());
  // The commands bring the text in as an option, a command name, a file to read and a file to
  // write. "new" is there twice on purpose: the first run creates the file and the second is
  // refused because it exists, which gives two different messages.
  const std::string commands[] = {
      "list '--" + planted + "'",
      "'" + planted + "'",
      "build '--" + planted + "'",
      "new '" + fresh + "'",
      "new '" + fresh + "'",
      "build " + source + " -o '/nonexistent/" + planted + "'",
      "source " + sample + " -o '/nonexistent/" + planted + "'",
      "list '" + refused + "'",
      "check '/nonexistent/" + planted + "'",
  };
  for (const std::string& command : commands) {
    const CliRun run = drel_bank(command);
    // The checks that follow look for bytes that are absent and would pass on an empty output, so
    // there has to be a message first.
    EXPECT_FALSE(run.output.empty()) << command;
    EXPECT_EQ(run.output.find('\x1b'), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find('\x07'), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("\xED\xA0\x80"), std::string::npos) << run.output;
  }
  // A source with a surrogate, an overlong form and a code point beyond U+10FFFF, under a name
  // with a line end: the JSON is valid UTF-8, names the file exactly, finds the bytes invalid.
  const std::string odd =
      write_temp_file("nl\nx.src.txt", "T\n\xED\xA0\x80\n\xE0\x80\xAF\n\xF4\x90\x80\x80\n");
  const CliRun json = drel_bank("build --format=json '" + odd + "' -o '" + odd + ".out'");
  remove_at_exit(odd + ".out");
  std::string escaped = odd;
  escaped.replace(escaped.find('\n'), 1, "\\u000a");
  EXPECT_NE(json.output.find("{\"file\": \"" + escaped + "\""), std::string::npos) << json.output;
  EXPECT_NE(json.output.find("\"code\": \"invalid-utf8\""), std::string::npos) << json.output;
  for (const char* raw : {"\xED\xA0\x80", "\xE0\x80\xAF", "\xF4\x90\x80\x80"}) {
    EXPECT_EQ(json.output.find(raw), std::string::npos) << json.output;
  }
  EXPECT_TRUE(charset::is_valid_utf8(json.output));
}

}  // namespace
}  // namespace drel_bank::testing
