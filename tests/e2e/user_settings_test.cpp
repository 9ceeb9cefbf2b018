// The user's own definition files in $XDG_CONFIG_HOME/drel (by default ~/.config/drel), as the
// real drel finds them when ZTDEF is not set: seen on the screen through the text-mode sheet
// that G- asks for.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/drill/fixture_bank.h"
#include "tests/support/drel_binary.h"
#include "tests/support/temp_folder.h"

namespace {

using test_support::TempFolder;

// The top left corner of the question area's frame, drawn only on the text-mode sheet.
const std::string kTextFrame = "┌──";

struct SettingsCase {
  const char* name;
  const char* file;              // written with "G-" below the test's folder; none when empty
  std::vector<std::string> env;  // relative to the test's folder where a value starts with "@"
  std::vector<std::string> host_options;
  bool text_sheet;
};

TEST(UserSettings, TheSettingsFolderIsTheDefinitionFolderWhenZtdefIsNotSet) {
  const std::vector<SettingsCase> cases = {
      {"XDG_CONFIG_HOME's drel/ZT.def",
       "config/drel/ZT.def",
       {"XDG_CONFIG_HOME=@config", "HOME=@nobody"},
       {},
       true},
      {"XDG_CONFIG_HOME's drel/DREL.def",
       "config/drel/DREL.def",
       {"XDG_CONFIG_HOME=@config", "HOME=@nobody"},
       {},
       true},
      // ~/.config has a dot, and so may the home folder's own name.
      {"~/.config/drel/ZT.def",
       "first.last/.config/drel/ZT.def",
       {"XDG_CONFIG_HOME", "HOME=@first.last"},
       {},
       true},
      {"a relative XDG_CONFIG_HOME is ignored",
       "home/.config/drel/ZT.def",
       {"XDG_CONFIG_HOME=config", "HOME=@home"},
       {},
       true},
      {"no drel folder", "config/other/ZT.def", {"XDG_CONFIG_HOME=@config"}, {}, false},
      {"ZTDEF set in the host's environment wins",
       "config/drel/ZT.def",
       {"XDG_CONFIG_HOME=@config", "ZTDEF=C:\\nonexistent"},
       {},
       false},
      {"ZTDEF given with --env wins",
       "config/drel/ZT.def",
       {"XDG_CONFIG_HOME=@config"},
       {"--env=ZTDEF=C:\\nonexistent"},
       false},
  };
  for (const SettingsCase& c : cases) {
    TempFolder folder;
    folder.write("a/Drel.txt", drill_test::BankBuilder().every_question('1').bytes());
    if (*c.file) folder.write(c.file, "G-\r\n");
    // The test's own ZTDEF, if any, goes; a case may set one again.
    std::vector<std::string> env = {"ZTDEF"};
    env.insert(env.end(), c.env.begin(), c.env.end());
    for (std::string& e : env) {
      const size_t at = e.find("=@");
      if (at != std::string::npos) e = e.substr(0, at + 1) + folder.host_path(e.substr(at + 2));
    }
    std::vector<std::string> args = c.host_options;
    args.insert(args.end(), {"--keys=dump,esc", "--program-dir=" + folder.host_path("a")});
    const test_support::DrelRun run = test_support::run_drel(args, env);
    EXPECT_EQ(run.status, 0) << c.name << ": " << run.err;
    EXPECT_EQ(run.out.find(kTextFrame) != std::string::npos, c.text_sheet) << c.name;
  }
}

TEST(UserSettings, AFolderTooLongForMsDosIsToldAndLeftAlone) {
  TempFolder folder;
  folder.write("a/Drel.txt", drill_test::BankBuilder().every_question('1').bytes());
  const std::string config = std::string(80, 'c');
  folder.write(config + "/drel/ZT.def", "G-\r\n");
  const test_support::DrelRun run =
      test_support::run_drel({"--keys=dump,esc", "--program-dir=" + folder.host_path("a")},
                             {"ZTDEF", "XDG_CONFIG_HOME=" + folder.host_path(config)});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out.find(kTextFrame), std::string::npos);
  EXPECT_NE(
      run.err.find("drel: the settings folder '" + folder.host_path(config) + "/drel' is not used"),
      std::string::npos)
      << run.err;
}

// MS-DOS counts the path in Shift-JIS: a folder of kanji that fits there is used, though its UTF-8
// is longer than the limit.
TEST(UserSettings, TheLengthIsCountedInShiftJis) {
  TempFolder folder;
  folder.write("a/Drel.txt", drill_test::BankBuilder().every_question('1').bytes());
  // "C:" + the folder + "/" + kanji + "\\drel\\" + "DREL.def": 80 bytes at most.
  const size_t room = 80 - 8 - 2 - folder.path().string().size() - 1 - 6;
  std::string config;
  for (size_t i = 0; i < room / 2; ++i) config += "漢";
  ASSERT_GT(config.size() + folder.path().string().size() + 9, 72u) << "longer in UTF-8";
  folder.write(config + "/drel/ZT.def", "G-\r\n");
  const test_support::DrelRun run =
      test_support::run_drel({"--keys=dump,esc", "--program-dir=" + folder.host_path("a")},
                             {"ZTDEF", "XDG_CONFIG_HOME=" + folder.host_path(config)});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_NE(run.out.find(kTextFrame), std::string::npos);
}

}  // namespace
