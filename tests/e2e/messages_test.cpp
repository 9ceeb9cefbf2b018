// drel's help and messages wherever it runs (natively, and the WebAssembly build under Node):
// in the language of the locale, and a help that cannot be written is a failed write.
#include <gtest/gtest.h>
#include <locale.h>

#include <string>

#include "base/exit_status.h"
#include "tests/support/drel_binary.h"

namespace {

bool have_japanese_locale() {
  locale_t l = newlocale(LC_MESSAGES_MASK, "ja_JP.UTF-8", static_cast<locale_t>(0));
  if (l) freelocale(l);
  return l != static_cast<locale_t>(0);
}

TEST(Messages, TheHelpInTheLanguageOfTheLocale) {
  EXPECT_EQ(test_support::run_drel({"--help"}, {"LC_ALL=C"}).out.rfind("Usage: drel", 0), 0u);
  if (!have_japanese_locale()) GTEST_SKIP() << "no ja_JP.UTF-8 locale";
  const test_support::DrelRun run = test_support::run_drel({"--help"}, {"LC_ALL=ja_JP.UTF-8"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out.rfind("使い方: drel", 0), 0u) << run.out;
  const test_support::DrelRun bogus = test_support::run_drel({"--bogus"}, {"LC_ALL=ja_JP.UTF-8"});
  EXPECT_EQ(bogus.status, host::kExitUsage);
  EXPECT_EQ(bogus.err.rfind("drel: 知らないオプション '--bogus' です", 0), 0u) << bogus.err;
}

TEST(Messages, AHelpOrVersionThatCannotBeWrittenIsAFailedWrite) {
  test_support::ChildSetup full;
  full.stdout_path = "/dev/full";
  for (const char* option : {"--help", "--version"}) {
    const test_support::DrelRun run = test_support::run_drel({option}, {"LC_ALL=C"}, full);
    EXPECT_EQ(run.status, host::kExitCannotWrite) << option << ": " << run.err;
    EXPECT_EQ(run.err.rfind("drel: cannot write standard output: ", 0), 0u) << run.err;
  }
}

}  // namespace
