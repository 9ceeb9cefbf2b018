// The drel binary's own behaviour: host options, the key script running out, exit statuses.
#include <gtest/gtest.h>

#include "tests/support/drel_binary.h"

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

}  // namespace
