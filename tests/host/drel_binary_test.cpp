// The drel binary's own behaviour: host options, the key script running out, exit statuses.
#include <gtest/gtest.h>
#include <locale.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "base/exit_status.h"
#include "tests/support/drel_binary.h"
#include "tests/support/temp_folder.h"
#include "tests/support/terminal_columns.h"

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

// A host option that the chosen front end would ignore stops drel before anything runs.
TEST(DrelBinary, AnOptionTheFrontEndDoesNotUseIsAnError) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--frontend=window", "--keys=1,esc"},
       "drel: --keys is for the headless front end, and the window front end does not use it\n"},
      {{"--frontend", "terminal", "--dump", "d.txt"},
       "drel: --dump is for the headless front end, and the terminal front end does not use it\n"},
      {{"--keys=esc", "--scale=3"},
       "drel: --scale is for the window front end, and the headless front end does not use it\n"},
  };
  for (const Case& c : cases) {
    test_support::DrelRun run = run_drel(c.args);
    EXPECT_EQ(run.status, 2) << c.args[0];
    EXPECT_EQ(run.err, c.message);
    EXPECT_EQ(run.out, "");
  }
}

bool have_japanese_locale() {
  locale_t l = newlocale(LC_MESSAGES_MASK, "ja_JP.UTF-8", static_cast<locale_t>(0));
  if (l) freelocale(l);
  return l != static_cast<locale_t>(0);
}

// drel's own messages follow the locale: Japanese under a Japanese one (whichever of LC_ALL,
// LC_MESSAGES and LANG says so first), English otherwise.
TEST(DrelBinary, MessagesInTheLanguageOfTheLocale) {
  if (!have_japanese_locale()) GTEST_SKIP() << "no ja_JP.UTF-8 locale";
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> env;
    int status;
    const char* out;  // the start of standard output, or of standard error when empty
    const char* err;
  } cases[] = {
      {{"--bogus"}, {"LC_ALL=ja_JP.UTF-8"}, 2, "", "drel: 知らないオプション '--bogus' です"},
      {{"--bogus"},
       {"LC_ALL", "LC_MESSAGES", "LANG=ja_JP.UTF-8"},
       2,
       "",
       "drel: 知らないオプション"},
      {{"--bogus"}, {"LC_ALL=C.UTF-8", "LANG=ja_JP.UTF-8"}, 2, "", "drel: unknown option"},
      {{"--bogus"}, {"LC_ALL", "LC_MESSAGES", "LANG"}, 2, "", "drel: unknown option"},
      {{"--frontend=window", "--keys", "1"},
       {"LC_ALL=ja_JP.UTF-8"},
       2,
       "",
       "drel: --keys は headless フロントエンド用で、window フロントエンドでは使いません\n"},
      {{"--keys="}, {"LC_ALL=ja_JP.UTF-8"}, 3, "", "drel: プログラムがキーを待っているうちに"},
      {{"--keys=f11"}, {"LC_ALL=ja_JP.UTF-8"}, 2, "", "drel: --keys: キースクリプトに知らない"},
      {{"-h"}, {"LC_ALL=ja_JP.UTF-8"}, 0, "使い方: drel [ホストのオプション]", ""},
      {{"-h"}, {"LC_ALL=C"}, 0, "Usage: drel [HOST OPTIONS]", ""},
  };
  for (const Case& c : cases) {
    test_support::DrelRun run = run_drel(c.args, c.env);
    SCOPED_TRACE(c.env[0] + " " + c.args[0]);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out.rfind(c.out, 0), 0u) << run.out;
    EXPECT_EQ(run.err.rfind(c.err, 0), 0u) << run.err;
  }
}

// The system's reason for a failure in the user's language too, as the C library says it under
// that locale, never as question marks.
TEST(DrelBinary, SystemReasonsInTheLanguageOfTheLocale) {
  if (!have_japanese_locale()) GTEST_SKIP() << "no ja_JP.UTF-8 locale";
  locale_t japanese = newlocale(LC_ALL_MASK, "ja_JP.UTF-8", static_cast<locale_t>(0));
  ASSERT_NE(japanese, static_cast<locale_t>(0));
  const std::string reason = strerror_l(ENOENT, japanese);
  freelocale(japanese);
  for (const char* env : {"LC_ALL=ja_JP.UTF-8", "LANG=ja_JP.UTF-8"}) {
    test_support::DrelRun run =
        run_drel({"--keys=dump,esc", "--dump=/nonexistent/x.txt"}, {"LC_ALL", env});
    EXPECT_EQ(run.status, 5) << env;
    EXPECT_EQ(run.err, "drel: cannot write /nonexistent/x.txt: " + reason + "\n") << env;
    EXPECT_EQ(run.err.find('?'), std::string::npos) << run.err;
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

// The rows of the first screen dump of a run (after "--- screen 1").
std::vector<std::string> first_screen(const std::string& out) {
  std::vector<std::string> rows;
  size_t at = out.find("--- screen 1\n");
  if (at == std::string::npos) return rows;
  at += 13;
  for (int i = 0; i < 25 && at < out.size(); ++i) {
    const size_t end = out.find('\n', at);
    rows.push_back(out.substr(at, end - at));
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return rows;
}

// The host's names are UTF-8, the program's Shift-JIS: the command tail and the environment
// go in converted, and a name the program gives opens the host's UTF-8 name.
TEST(DrelBinary, JapaneseFileAndFolderNames) {
  test_support::TempFolder folder;
  std::ifstream sample(std::string(DREL_SOURCE_DATA_DIR) + "/Drel.txt", std::ios::binary);
  const std::string bank((std::istreambuf_iterator<char>(sample)),
                         std::istreambuf_iterator<char>());
  ASSERT_FALSE(bank.empty());
  folder.write("問題.txt", bank);
  folder.write("表/Drel.txt", bank);  // 表 is 95h 5Ch in Shift-JIS: its second byte is no '\\'
  folder.write(std::string("\x96\xe2\x91\xe8") + ".txt", bank);  // 問題 in Shift-JIS bytes
  folder.write("設定/ZT.def", "G-\r\n");
  folder.write("conf/ZT.def", "G-\r\n");
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> env;
    const char* title;  // on row 2 of the screen
  } cases[] = {
      {{"/F問題.txt"}, {}, "問題.txt"},
      {{"/F問題.TXT"}, {}, "問題.TXT"},  // ASCII letters in any case, as MS-DOS matches them
      {{"/F表/drel.txt"}, {}, "表/drel.txt"},
      {{std::string("/F\x96\xe2\x91\xe8.txt")}, {}, "問題.txt"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--keys=dump,esc", "--program-dir=" DREL_SOURCE_DATA_DIR};
    args.insert(args.end(), c.args.begin(), c.args.end());
    test_support::DrelProcess drel(args, c.env, folder.path().string());
    const test_support::DrelRun run = drel.finish();
    SCOPED_TRACE(c.args[0]);
    EXPECT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> rows = first_screen(run.out);
    ASSERT_GE(rows.size(), 2u) << run.out;
    EXPECT_NE(rows[1].find(c.title), std::string::npos) << rows[1];
  }

  // A definition folder with a Japanese name, through ZTDEF and through --env, reads as one
  // with an ASCII name does (here: graphics off, so the sheet is drawn in text).
  auto screen_with = [&folder](const std::vector<std::string>& options,
                               const std::vector<std::string>& env) {
    std::vector<std::string> args = {"--keys=dump,esc", "--clock=10:00:00",
                                     "--program-dir=" DREL_SOURCE_DATA_DIR};
    args.insert(args.end(), options.begin(), options.end());
    test_support::DrelProcess drel(args, env, folder.path().string());
    return first_screen(drel.finish().out);
  };
  const auto plain = screen_with({}, {"ZTDEF"});
  const auto ascii = screen_with({}, {"ZTDEF=" + folder.dos_path("conf")});
  ASSERT_EQ(ascii.size(), 25u);
  EXPECT_NE(ascii, plain);
  EXPECT_EQ(screen_with({}, {"ZTDEF=" + folder.dos_path("設定")}), ascii);
  EXPECT_EQ(screen_with({"--env", "ZTDEF=" + folder.dos_path("設定")}, {"ZTDEF"}), ascii);

  // A character that Shift-JIS cannot write: refused before the program starts, and named.
  for (auto args : std::vector<std::vector<std::string>>{{"--keys=esc", "/F問題😀.txt"},
                                                         {"--keys=esc", "--env=X=😀"}}) {
    test_support::DrelRun run = run_drel(args);
    EXPECT_EQ(run.status, 2) << args[1];
    EXPECT_NE(run.err.find("holds the character '😀' (U+1F600), which MS-DOS (Shift-JIS)"),
              std::string::npos)
        << run.err;
  }
  test_support::DrelRun accented = run_drel({"--keys=esc", "/Frésumé.txt"});
  EXPECT_EQ(accented.status, 2);
  EXPECT_NE(accented.err.find("drel: the argument '/Frésumé.txt' holds the character 'é' "
                              "(U+00E9), which MS-DOS (Shift-JIS) cannot write\n"),
            std::string::npos)
      << accented.err;
}

// After the drill's messages about a faulty bank, one line says where drel-bank finds the first
// fault and how to list them all; in Japanese under a Japanese locale.
TEST(DrelBinary, AFaultyBankIsPlacedByDrelBanksRules) {
  test_support::TempFolder folder;
  std::ifstream sample(std::string(DREL_SOURCE_DATA_DIR) + "/Drel.txt", std::ios::binary);
  const std::string original((std::istreambuf_iterator<char>(sample)),
                             std::istreambuf_iterator<char>());
  ASSERT_GT(original.size(), 9 * 42u);
  std::string bank = original;
  bank.erase(2 * 42 + 10, 1);  // line 3 one byte short
  const std::string path = folder.write("faulty.txt", bank).string();
  struct Case {
    std::vector<std::string> env;
    std::string line;
  } cases[] = {
      {{"LC_ALL=C"}, "drel: " + path + ":3:40: error: "},
      {{"LC_ALL=ja_JP.UTF-8"}, "drel: " + path + ":3:40: エラー: "},
  };
  for (const Case& c : cases) {
    if (c.env[0].find("ja_JP") != std::string::npos && !have_japanese_locale()) continue;
    test_support::DrelRun run = run_drel({"--keys=space,space", "/F" + path}, c.env);
    EXPECT_EQ(run.status, 1) << run.err;
    // The drill's messages first, then the one line, last.
    const size_t at = run.err.find(c.line);
    ASSERT_NE(at, std::string::npos) << run.err;
    EXPECT_NE(run.err.find("Drel> "), std::string::npos) << run.err;
    EXPECT_LT(run.err.find("Drel> "), at) << run.err;
    EXPECT_EQ(run.err.find('\n', at), run.err.size() - 1) << run.err;
    EXPECT_NE(run.err.find("drel-bank check " + path, at), std::string::npos) << run.err;
  }
  // The first error, not the first finding: a warning before it (answer 0 on line 7) is passed
  // over.
  std::string warned = original;
  ASSERT_EQ(warned.substr(6 * 42, 6), "?Q01.3");
  warned[6 * 42 + 5] = '0';
  warned.erase(8 * 42 + 10, 1);  // line 9 one byte short
  const std::string warned_path = folder.write("warned.txt", warned).string();
  test_support::DrelRun first_error =
      run_drel({"--keys=space,space", "/F" + warned_path}, {"LC_ALL=C"});
  EXPECT_EQ(first_error.status, 1) << first_error.err;
  EXPECT_NE(first_error.err.find("drel: " + warned_path + ":9:40: error: "), std::string::npos)
      << first_error.err;
  EXPECT_EQ(first_error.err.find("warning"), std::string::npos) << first_error.err;
  // A bank that cannot be opened has no line to name.
  test_support::DrelRun missing = run_drel({"--keys=space", "/F" + folder.host_path("none.txt")});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err.find("drel-bank"), std::string::npos) << missing.err;
}

// The line names the file the drill read, as MS-DOS found it: from the machine's record of the
// program's opens, not from the command line read again.
TEST(DrelBinary, AFaultyBanksLineNamesTheFileTheDrillRead) {
  test_support::TempFolder folder;
  folder.write("BAD.TXT", "short\r\n");
  folder.write("my bank.txt", "short\r\n");
  test_support::ChildSetup in_folder;
  in_folder.cwd = folder.path().string();
  struct Case {
    std::vector<std::string> args;
    std::string line;  // the line's start; empty: no line
  } cases[] = {
      // Names match case-insensitively, as on MS-DOS.
      {{"/Fbad.txt"}, "drel: BAD.TXT:1:"},
      {{"/FA:\\..\\BAD.TXT"}, ""},
      // The drill takes its option up to the blank: it opened "my", which is not there.
      {{"/Fmy bank.txt"}, ""},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--keys=space,space",
                                     "--program-dir=" + folder.path().string()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    test_support::DrelRun run = run_drel(args, {"LC_ALL=C"}, in_folder);
    SCOPED_TRACE(c.args[0]);
    EXPECT_EQ(run.status, 1) << run.err;
    if (c.line.empty()) {
      EXPECT_EQ(run.err.find("drel-bank check"), std::string::npos) << run.err;
    } else {
      EXPECT_NE(run.err.find(c.line), std::string::npos) << run.err;
    }
    EXPECT_EQ(run.err.find("my bank.txt"), std::string::npos) << run.err;
  }
  // With a file "my", that is the bank the drill read and the line names.
  folder.write("my", "short\r\n");
  test_support::DrelRun run =
      run_drel({"--keys=space,space", "/Fmy bank.txt"}, {"LC_ALL=C"}, in_folder);
  EXPECT_NE(run.err.find("drel: my:1:"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("drel-bank check my)\n"), std::string::npos) << run.err;
}

// After the drill's own messages (which stay as they are), drel's line for every way a run
// starts on another bank or settings than meant, in both languages; nothing when all is well.
TEST(DrelBinary, SaysWhenTheBankTheSettingsOrAnArgumentAreNotWhatTheUserThinks) {
  test_support::TempFolder folder;
  std::ifstream sample(std::string(DREL_SOURCE_DATA_DIR) + "/Drel.txt", std::ios::binary);
  std::string bank((std::istreambuf_iterator<char>(sample)), std::istreambuf_iterator<char>());
  std::string lf;
  for (char c : bank) {
    if (c != '\r') lf += c;
  }
  folder.write("lf.txt", lf);
  folder.write("ZT.def", "BACK_COLOR_G 99\r\n");
  folder.write("my.txt", bank);
  test_support::ChildSetup in_folder;
  in_folder.cwd = folder.path().string();
  const std::string ztdef = "--env=ZTDEF=C:" + folder.path().string();
  const std::string long_name = "/F" + std::string(85, 'a') + ".txt";
  // A settings folder with a dot in its path, as MS-DOS names it.
  std::filesystem::create_directories(folder.path() / "taro.yamada" / "drel");
  std::string dotted = "C:" + (folder.path() / "taro.yamada" / "drel").string();
  for (char& c : dotted) c = c == '/' ? '\\' : c;
  const std::string ztdef_dotted = "--env=ZTDEF=" + dotted;
  struct Case {
    std::vector<std::string> args;
    const char* locale;
    int status;
    std::string line;  // a line of standard error; empty: no line of drel's
  } cases[] = {
      {{"/Fnone.txt"}, "C", 1, "drel: none.txt: cannot open: No such file or directory\n"},
      {{"/Fnone.txt"}, "ja_JP.UTF-8", 1, "drel: none.txt が開けません: "},
      {{long_name},
       "C",
       1,
       "drel: the bank's path is 89 bytes long in MS-DOS's Shift-JIS: the drill takes at most "
       "81, so it opened no bank (name it from a nearer folder)\n"},
      {{"/Flf.txt"},
       "C",
       0,
       "drel: lf.txt: its lines end in LF alone, so the drill showed text from the wrong places "
       "(drel-bank fix lf.txt -o FIXED writes them with CR LF)\n"},
      {{"/Flf.txt"}, "ja_JP.UTF-8", 0, "drel: lf.txt は行末が LF だけなので"},
      {{"my.txt"}, "C", 0, "drel: the drill ignored \"my.txt\": did you mean /Fmy.txt?\n"},
      {{"my.txt"},
       "ja_JP.UTF-8",
       0,
       "drel: Drel は \"my.txt\" を無視しました (/Fmy.txt のことですか?)"},
      {{"-x", "/Q1"},
       "C",
       0,
       "drel: the drill ignored the unknown option \"-x\" (it takes /F, /Q, /@, /D and /G; "
       "drel --help lists them)\n"},
      {{ztdef},
       "C",
       0,
       "drel: ZT.def:1:13: warning: BACK_COLOR_G 99 is outside 0 to 15: the program takes it as "
       "it is, and shows another colour than one of the range (every finding: drel-bank check "
       "ZT.def)\n"},
      {{"/Fmy.txt", "/Q2", "/G"}, "C", 0, ""},
      {{ztdef_dotted},
       "C",
       0,
       "drel: ZTDEF=" + dotted +
           " is a folder, but a value with a dot names a file: the drill "
           "looked for the definition file \"drel\" in " +
           dotted.substr(0, dotted.size() - 4) + " (ZTDEF=" + dotted +
           "\\ZT.def uses the folder)\n"},
      {{ztdef_dotted}, "ja_JP.UTF-8", 0, "drel: ZTDEF=" + dotted + " はフォルダですが"},
  };
  for (const Case& c : cases) {
    if (std::string(c.locale) != "C" && !have_japanese_locale()) continue;
    std::vector<std::string> args = {"--keys=esc"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const test_support::DrelRun run =
        run_drel(args, {std::string("LC_ALL=") + c.locale}, in_folder);
    SCOPED_TRACE(c.args[0] + " " + c.locale);
    EXPECT_EQ(run.status, c.status) << run.err;
    if (c.line.empty()) {
      EXPECT_EQ(run.err.find("drel: "), std::string::npos) << run.err;
    } else {
      EXPECT_NE(run.err.find(c.line), std::string::npos) << run.err;
    }
  }
}

// The help fits a terminal of 80 columns, in both languages.
TEST(DrelBinary, HelpFitsEightyColumns) {
  for (const char* locale : {"LC_ALL=C", "LC_ALL=ja_JP.UTF-8"}) {
    if (std::string(locale) != "LC_ALL=C" && !have_japanese_locale()) continue;
    const test_support::DrelRun run = run_drel({"--help"}, {locale});
    ASSERT_EQ(run.status, 0) << run.err;
    std::istringstream lines(run.out);
    std::string line;
    int row = 0;
    while (std::getline(lines, line)) {
      ++row;
      EXPECT_LE(test_support::terminal_columns(line), 80)
          << locale << " line " << row << ": " << line;
    }
    EXPECT_GT(row, 50) << locale;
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
  // The short forms say the same, wherever they stand among the program's arguments.
  EXPECT_EQ(run_drel({"-h"}).out, run_drel({"--help"}).out);
  EXPECT_EQ(run_drel({"/Q1", "-V"}).out, run_drel({"--version"}).out);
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

// The help and the version are output too: a standard output that cannot take them is a failed
// write, not a success.
TEST(DrelBinary, HelpAndVersionOnAFullStandardOutputAreAFailedWrite) {
  test_support::ChildSetup setup;
  setup.stdout_path = "/dev/full";
  for (const char* option : {"--help", "-h", "--version", "-V"}) {
    test_support::DrelRun run = run_drel({option}, {}, setup);
    EXPECT_EQ(run.status, host::kExitCannotWrite) << option;
    EXPECT_NE(run.err.find("drel: cannot write standard output: "), std::string::npos)
        << option << ": " << run.err;
  }
}

}  // namespace

namespace {

std::string file_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// --marks draws the marked paper's PNG with the marking's shapes; the first screen, which has
// no red, is the same picture.
TEST(DrelBinary, MarksChangeOnlyTheMarkingInThePictures) {
  test_support::TempFolder folder;
  for (const char* name : {"plain", "marks"}) {
    std::vector<std::string> args = {"--keys=dump,2,a,dump", "--dump=/dev/null",
                                     "--png=" + (folder.path() / name).string() + "%d.png",
                                     "--program-dir=" DREL_SOURCE_DATA_DIR, "/Q1"};
    if (std::string(name) == "marks") args.insert(args.begin(), "--marks");
    EXPECT_EQ(run_drel(args).status, 3);
  }
  EXPECT_EQ(file_bytes(folder.path() / "plain1.png"), file_bytes(folder.path() / "marks1.png"));
  EXPECT_NE(file_bytes(folder.path() / "plain2.png"), file_bytes(folder.path() / "marks2.png"));
  EXPECT_FALSE(file_bytes(folder.path() / "marks2.png").empty());
}

}  // namespace
