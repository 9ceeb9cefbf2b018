// The drel binary's own behaviour: host options, the key script running out, exit statuses.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "host/exit_status.h"
#include "tests/support/drel_binary.h"
#include "tests/support/temp_folder.h"

namespace {

using test_support::run_drel;

TEST(DrelBinary, MalformedOptionOrScriptStopsBeforeTheProgram) {
  for (auto args : std::vector<std::vector<std::string>>{
           {"--bogus"}, {"--keys=f11"}, {"--clock=25:00:00"}, {"--program-dir=/nonexistent/x"}}) {
    test_support::DrelRun run = run_drel(args);
    EXPECT_EQ(run.status, 2) << args[0];
    EXPECT_EQ(run.err.rfind("drel: ", 0), 0u) << run.err;
    EXPECT_EQ(run.out, "") << args[0];
  }
}

TEST(DrelBinary, WithoutATerminalOrKeysSaysSoInOneLine) {
  test_support::DrelRun run = run_drel({});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("not a terminal"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find('\n'), run.err.size() - 1);
}

TEST(DrelBinary, TheTerminalFrontEndAskedForWithoutATerminal) {
  test_support::DrelRun run = run_drel({"--frontend=terminal"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err,
            "drel: the terminal front end needs a terminal on standard input and output\n");
  EXPECT_EQ(run.out, "");
}

TEST(DrelBinary, ScriptRunningOutEndsWithStatus3) {
  test_support::DrelRun run = run_drel({"--keys="});
  EXPECT_EQ(run.status, 3);
  EXPECT_NE(run.err.find("drel: the key script ran out while the program waited for a key"),
            std::string::npos)
      << run.err;
}

// The program's arguments go into MS-DOS's command tail, joined by blanks: 126 characters fit,
// one more is refused before the program starts.
TEST(DrelBinary, CommandLineFillsTheCommandTailAndNoMore) {
  struct Case {
    std::vector<std::string> program_args;
    int status;
  } cases[] = {
      {{std::string(126, 'x')}, 3},
      {{std::string(62, 'x'), std::string(63, 'y')}, 3},
      {{std::string(127, 'x')}, 2},
      {{std::string(63, 'x'), std::string(63, 'y')}, 2},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--keys=", "--"};
    args.insert(args.end(), c.program_args.begin(), c.program_args.end());
    test_support::DrelRun run = run_drel(args);
    EXPECT_EQ(run.status, c.status) << c.program_args.size() << " " << c.program_args[0].size();
    if (c.status == 2) {
      EXPECT_NE(run.err.find("longer than MS-DOS's 126 characters"), std::string::npos) << run.err;
    }
  }
}

TEST(DrelBinary, HelpAndVersion) {
  for (const char* option : {"--help", "-h"}) {
    test_support::DrelRun help = run_drel({option});
    EXPECT_EQ(help.status, 0) << option;
    EXPECT_NE(help.out.find("--keys=SCRIPT"), std::string::npos) << option;
    EXPECT_NE(help.out.find("/Q"), std::string::npos) << option;
  }
  // The package's version, then the drill's own notice.
  for (const char* option : {"--version", "-V"}) {
    test_support::DrelRun version = run_drel({option});
    EXPECT_EQ(version.status, 0) << option;
    EXPECT_EQ(version.out, "drel " DREL_PACKAGE_VERSION "\nVer 2.01  法規・工学 択一式ドリル\n")
        << option;
  }
  // After a lone "--" they are the program's: the drill starts.
  test_support::DrelRun program = run_drel({"--keys=", "--", "-V"});
  EXPECT_EQ(program.status, 3) << program.err;
  EXPECT_EQ(program.out, "");
}

TEST(DrelBinary, HeadlessLoadsNoDisplayOrSoundLibrary) {
  // The dynamic loader names every library it loads.
  test_support::DrelRun run = run_drel({"--keys=dump,esc"}, {"LD_DEBUG=libs"});
  EXPECT_EQ(run.status, 0);
  ASSERT_NE(run.err.find("libtinfo"), std::string::npos) << "no loader report:\n" << run.err;
  for (const char* library :
       {"libSDL2", "libX11", "libxcb", "libwayland", "libasound", "libpulse", "libdrel-window"}) {
    EXPECT_EQ(run.err.find(library), std::string::npos) << library;
  }
}

TEST(DrelBinary, DumpFileAndItsFormat) {
  std::string path = testing::TempDir() + "drel_dump_test.txt";
  test_support::DrelRun run = run_drel({"--keys=dump", "--dump=" + path});
  EXPECT_EQ(run.status, 3);
  FILE* f = std::fopen(path.c_str(), "r");
  ASSERT_NE(f, nullptr);
  std::string text;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
  std::fclose(f);
  EXPECT_EQ(text.rfind("--- screen 1\n", 0), 0u);
  EXPECT_NE(text.find("\n--- attributes 1\n"), std::string::npos);
  EXPECT_NE(text.find("\n--- codes 1\n"), std::string::npos);
  EXPECT_EQ(text.size() - text.rfind("--- end 1\n"), 10u);
  // 1 + 25 + 1 + 25 + 1 + 25 + 1 lines.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 79);
}

TEST(DrelBinary, EnvironmentStringsThatDoNotFitStopBeforeTheProgram) {
  // The block holds 32512 bytes: the strings with their zero bytes, one more zero byte, the count
  // word and "A:\DREL.EXE" with its zero byte.
  constexpr size_t kRoom = 32512 - 1 - 2 - 12;
  struct Case {
    std::vector<std::string> env;
    int status;
  };
  const Case cases[] = {
      {{"A=" + std::string(kRoom - 3, 'x')}, 3},
      {{"A=" + std::string(kRoom - 2, 'x')}, 2},
      // "A=..." takes 16003 bytes, "B=..." the rest, or one more.
      {{"A=" + std::string(16000, 'x'), "B=" + std::string(kRoom - 16003 - 3, 'y')}, 3},
      {{"A=" + std::string(16000, 'x'), "B=" + std::string(kRoom - 16003 - 2, 'y')}, 2},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--keys="};
    for (const std::string& var : c.env) args.push_back("--env=" + var);
    SCOPED_TRACE(c.env.back().size());
    test_support::DrelRun run = run_drel(args, {"ZTDEF"});
    EXPECT_EQ(run.status, c.status) << run.err;
    if (c.status == 2) {
      const std::string name = c.env.back().substr(0, 1);
      EXPECT_EQ(run.err,
                "drel: the MS-DOS environment holds 32512 bytes with the program's path: " + name +
                    " (" + std::to_string(c.env.back().size()) +
                    " bytes) does not fit (see --env)\n");
    }
  }
}

TEST(DrelBinary, TheEchoOfTheScreenShowsControlsOfAPathAndEndsLinesWithLf) {
  // The bank named by /F does not exist; the program's message names it.
  test_support::DrelRun run = run_drel({"--keys=enter,esc",
                                        "/Fno\x07such\x08"
                                        "bank\x1b.txt"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("no\u2407such\u2408bank"), std::string::npos) << run.err;
  for (char c : run.err) {
    const auto b = static_cast<unsigned char>(c);
    EXPECT_TRUE(b >= 0x20 || b == '\n') << "control " << static_cast<int>(b) << " in " << run.err;
  }
  EXPECT_EQ(run.err.back(), '\n');
}

TEST(DrelBinary, ABankWithLfLineEndsIsReadAtTheWrongPlaces) {
  // 24 questions of one variant each: a header, "Qnn text line" and a separator.
  auto bank = [](const std::string& end) {
    auto line = [&](std::string text) { return text.append(40 - text.size(), ' ') + end; };
    std::string bytes = line("LFbank");
    for (int q = 1; q <= 24; ++q) {
      char header[8], text[16];
      std::snprintf(header, sizeof header, "?Q%02d.1", q);
      std::snprintf(text, sizeof text, "Q%02d text line", q);
      bytes += line(header) + line(text) + std::string(40, '-') + end;
    }
    return bytes;
  };
  test_support::TempFolder dir;
  const std::string crlf = dir.write("crlf.txt", bank("\r\n")).string();
  const std::string lf = dir.write("lf.txt", bank("\n")).string();
  // The lines are found by their ends, so the bank is not refused; their text is read where lines
  // of 42 bytes would be, one byte further on for every line before it.
  struct Case {
    std::string bank, keys, row;
  };
  const Case cases[] = {
      {crlf, "dump", " Q01 text line"},   {crlf, "down,dump", " Q02 text line"},
      {lf, "dump", " 1 text line"},       {lf, "down,dump", " ext line"},
      {lf, "down,down,down,dump", " ne"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bank + " " + c.keys);
    test_support::DrelRun run = run_drel({"--keys=" + c.keys + ",esc", "/F" + c.bank});
    EXPECT_EQ(run.status, 0) << run.err;
    std::istringstream rows(run.out);
    std::string row;
    for (int i = 0; i < 7; ++i) std::getline(rows, row);
    EXPECT_EQ(row.substr(0, row.find_last_not_of(' ', 40) + 1), c.row);
  }
}

// A dump or PNG that cannot be written, before the run or after it, whatever the program's own
// status: the status of a failed write, and the reason as the last line of standard error.
TEST(DrelBinary, UnwritableDumpsAreReportedWithTheirStatus) {
  const std::string missing = testing::TempDir() + "drel_no_such_folder/";
  struct Case {
    std::vector<std::string> args;
    std::string err_start;  // the last line of standard error begins with it
  } cases[] = {
      {{"--keys=dump", "--dump=" + missing + "d.txt"}, "drel: cannot write " + missing + "d.txt: "},
      {{"--keys=dump,esc", "--dump=/dev/full"}, "drel: cannot write /dev/full: "},
      {{"--keys=dump,esc", "--png=" + missing + "s%d.png"},
       "drel: cannot write " + missing + "s1.png: "},
      // The script runs out (status 3 of its own), and the failed write still tells.
      {{"--keys=dump", "--png=" + missing + "s%d.png"},
       "drel: cannot write " + missing + "s1.png: "},
  };
  for (const Case& c : cases) {
    test_support::DrelRun run = run_drel(c.args);
    EXPECT_EQ(run.status, host::kExitCannotWrite) << c.args[1];
    ASSERT_FALSE(run.err.empty()) << c.args[1];
    const size_t last_line = run.err.rfind('\n', run.err.size() - 2);
    const std::string last = run.err.substr(last_line == std::string::npos ? 0 : last_line + 1);
    EXPECT_EQ(last.rfind(c.err_start, 0), 0u) << c.args[1] << ": " << run.err;
  }
}

}  // namespace
