// The definition files: where they are found, which lines define which keys, which file wins,
// and what happens without memory, with long files and with values that do not fit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "framework/definitions.h"
#include "framework/settings.h"
#include "framework/startup.h"
#include "pc98/system/dos_services.h"
#include "tests/framework/framework_fixture.h"

namespace {

using framework_test::capture_settings;
using framework_test::options_on;
using framework_test::requests;
using framework_test::Settings;
using framework_test::start_and_capture;
using framework_test::TempDir;

// Starts the framework inside the simulated machine with definition files written to temporary
// folders, and checks the settings it ends up with. Most tests fill a TempDir that becomes drive
// A:, set arguments and environment in the options, and read a Settings copy taken after start.
// Tests about memory and release also record the program's requests and count file opens and
// memory frees between marks. The KeyText tests run their checks inside the program instead,
// because the loaded blocks must still be held while keys are looked up.
struct File {
  std::string name;  // below drive A:
  std::string text;
};

// Writes the files to a fresh drive A:, starts the framework once and returns the captured
// settings. The folder lives until the function returns, so the whole run sees it; an empty file
// list tests the names and defaults alone.
Settings run_with(const std::vector<File>& files, std::vector<std::string> args = {},
                  std::vector<std::string> environment = {}) {
  TempDir drive_a;
  for (const File& f : files) drive_a.write(f.name, f.text);
  auto options = options_on(drive_a);
  options.args = std::move(args);
  options.config.environment = std::move(environment);
  return start_and_capture(options);
}

// One ZT.def and the settings it must give. A key that is absent leaves 4, 6, 0 and 1 in these
// fields, so any other number comes from the text.
struct LineCase {
  const char* text;  // the whole of ZT.def
  int16_t line_color, back_r, key_click, graphics;
};

TEST(DefinitionLines, EachLineOnItsOwn) {
  // A key that is present but has no readable number gives 0, not the default: "LINE_COLOR=3"
  // gives 0, while "line_color 2" does not match the key and leaves 4. A plus sign adds 10, so
  // "7+" gives 17. The first of two LINE_COLOR lines wins, but B+ wins over B- in either order.
  // For BACK_COLOR_R, 32767 is still accepted and 40000 leaves the default 6.
  const LineCase cases[] = {
      {"LINE_COLOR\t12\r\n", 12, 6, 0, 1},
      {"LINE_COLOR=3\r\n", 0, 6, 0, 1},
      {"LINE_COLOR 7+ ; white reversed\r\n", 17, 6, 0, 1},
      {"LINE_COLOR A\r\n", 10, 6, 0, 1},
      {"LINE_COLOR 0+\r\n", 10, 6, 0, 1},
      {"LINE_COLOR C\r\n", 12, 6, 0, 1},
      {"LINE_COLOR 1C\r\n", 13, 6, 0, 1},
      {"LINE_COLOR\r\n", 0, 6, 0, 1},
      {"LINE_COLOR -1\r\n", 0, 6, 0, 1},
      {"LINE_COLOR c\r\n", 0, 6, 0, 1},
      {"LINE_COLOR5\r\n", 5, 6, 0, 1},
      {"LINE_COLOR 12", 12, 6, 0, 1},  // no line end at the end of the file
      {"  \t LINE_COLOR 9\r\n", 9, 6, 0, 1},
      {"LINE_COLOR 5\r\nLINE_COLOR 9\r\n", 5, 6, 0, 1},
      {"DIR_COLOR 3\r\nUNDER_TITLE x\r\nLINE_COLOR 2\r\n", 2, 6, 0, 1},
      {"line_color 2\r\n", 4, 6, 0, 1},
      {"  B+\r\n", 4, 6, 1, 1},
      {"\t\tB+ beep\r\n", 4, 6, 1, 1},
      {"b+\r\n", 4, 6, 0, 1},
      {"; B+\r\n", 4, 6, 0, 1},
      {"B+\r\nB-\r\n", 4, 6, 1, 1},
      {"B-\r\nB+\r\n", 4, 6, 1, 1},
      {"B-\r\n", 4, 6, 0, 1},
      {"BACK_COLOR_R 40000\r\n", 4, 6, 0, 1},
      {"BACK_COLOR_R 99\r\n", 4, 99, 0, 1},
      {"BACK_COLOR_R 32767\r\n", 4, 32767, 0, 1},
      {"G-\r\n", 4, 6, 0, 0},
      {"G+\r\nG-\r\n", 4, 6, 0, 0},
      {"G+\r\n", 4, 6, 0, 1},
      // Lines ending in a bare LF are lines all the same.
      {"B\nB+\n", 4, 6, 1, 1},
      {"LINE_COLOR 12\nBACK_COLOR_R 3\n", 12, 3, 0, 1},
      {"B\r\nB+\r\n", 4, 6, 1, 1},
      {"", 4, 6, 0, 1},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
    // ZT.def is the only file and there are no arguments, so neither a program file nor a switch
    // can supply a value the line itself failed to give.
    Settings s = run_with({{"ZT.def", c.text}});
    EXPECT_EQ(s.line_color, c.line_color);
    EXPECT_EQ(s.back_r, c.back_r);
    EXPECT_EQ(s.key_click, c.key_click);
    EXPECT_EQ(s.graphics_mode, c.graphics);
  }
}

// Each colour part has its own key and default: with no BACK_COLOR_R line, red stays 6 while green
// and blue come from the file.
TEST(DefinitionLines, ThreeBackgroundValuesAndTheirDefaults) {
  Settings s = run_with({{"ZT.def", "BACK_COLOR_G 3\r\nBACK_COLOR_B 4\r\n"}});
  EXPECT_EQ(s.back_r, 6);
  EXPECT_EQ(s.back_g, 3);
  EXPECT_EQ(s.back_b, 4);
}

// The setting itself may hold more than the palette can show. BACK_COLOR_B 99 is 63h, and its low
// four bits are 3, which is the blue expected in entry 0.
TEST(DefinitionLines, BackgroundReachesThePalette) {
  TempDir drive_a;
  drive_a.write("ZT.def", "BACK_COLOR_R 1\r\nBACK_COLOR_G 2\r\nBACK_COLOR_B 99\r\n");
  machine::DisplaySnapshot inside;
  test_support::run_program(
      [&](int argc, char** argv) {
        framework_start(static_cast<int16_t>(argc), argv);
        // The snapshot is taken while the program is still running, straight after the start, so
        // it shows the palette as framework_start set it.
        machine::current_machine()->snapshot(inside);
        return 0;
      },
      options_on(drive_a));
  EXPECT_EQ(inside.analog_palette[0], (std::array<uint8_t, 3>{1, 2, 3}));  // 99: low four bits
}

// The texts of ZT.def and DREL.def, the arguments, and the expected result. The field first is the
// expected program_file_first: 1 when the program's file is searched before the shared one.
struct TwoFileCase {
  const char* shared;
  const char* program;
  std::vector<std::string> args;
  int16_t line_color, first, graphics, key_click;
};

TEST(DefinitionFiles, WhichFileWins) {
  // The first file in search order that has a key decides. /D, or DF+ in the file that settles the
  // order, puts DREL.def first. B and G follow the same rule between files: B- in ZT.def beats B+
  // in DREL.def, although inside one file B+ beats B-. /@ sets aside G- from both files, and /G
  // with it still gives text mode.
  const TwoFileCase cases[] = {
      {"LINE_COLOR 5\r\n", "LINE_COLOR 2\r\n", {}, 5, 0, 1, 0},
      {"LINE_COLOR 5\r\n", "LINE_COLOR 2\r\n", {"/D"}, 2, 1, 1, 0},
      {"DF+\r\nLINE_COLOR 5\r\n", "LINE_COLOR 2\r\n", {}, 2, 1, 1, 0},
      {"DF-\r\nLINE_COLOR 5\r\n", "DF+\r\nLINE_COLOR 2\r\n", {}, 5, 0, 1, 0},
      {"LINE_COLOR 5\r\n", "DF+\r\nLINE_COLOR 2\r\n", {}, 2, 1, 1, 0},
      // With /D the DF keys are not read: DF- cannot turn it off.
      {"DF-\r\n", "DF-\r\n", {"/D"}, 4, 1, 1, 0},
      {"", "LINE_COLOR 2\r\n", {}, 2, 0, 1, 0},
      {"G-\r\n", "", {}, 4, 0, 0, 0},
      {"", "G-\r\n", {}, 4, 0, 0, 0},
      {"G+\r\n", "G-\r\n", {}, 4, 0, 1, 0},
      {"G-\r\n", "G+\r\n", {}, 4, 0, 0, 0},
      {"G+\r\n", "G-\r\n", {"/D"}, 4, 1, 0, 0},
      {"G-\r\n", "G-\r\n", {"/@"}, 4, 0, 1, 0},
      {"G-\r\n", "", {"/@", "/G"}, 4, 0, 0, 0},
      {"B-\r\n", "B+\r\n", {}, 4, 0, 1, 0},
      {"", "B+\r\n", {}, 4, 0, 1, 1},
      {"B+\r\n", "B-\r\n", {}, 4, 0, 1, 1},
  };
  for (const TwoFileCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.shared) + " | " + c.program));
    std::vector<File> files;
    // An empty text means the file does not exist at all, which is not the same as an empty file
    // on the drive.
    if (*c.shared) files.push_back({"ZT.def", c.shared});
    if (*c.program) files.push_back({"DREL.def", c.program});
    Settings s = run_with(files, c.args);
    EXPECT_EQ(s.line_color, c.line_color);
    EXPECT_EQ(s.program_file_first, c.first);
    EXPECT_EQ(s.graphics_mode, c.graphics);
    EXPECT_EQ(s.key_click, c.key_click);
  }
}

// The extension of the program's own file name is replaced by .def, so EXAMPLE.EXE reads
// EXAMPLE.def. An origin of 2 means the file was found in the definition directory, 1 in the
// program's directory, and 0 that it was not found.
TEST(DefinitionFiles, NamesComeFromTheProgramFile) {
  TempDir drive_a;
  drive_a.write("EXAMPLE.def", "LINE_COLOR 7\r\n");
  auto options = options_on(drive_a);
  options.config.program_name = "EXAMPLE.EXE";
  Settings s = start_and_capture(options);
  EXPECT_EQ(s.program_dir, "A:\\");
  EXPECT_EQ(s.program_definition_name, "EXAMPLE.def");
  EXPECT_EQ(s.definition_dir, "A:\\");
  EXPECT_EQ(s.shared_definition_name, "ZT.def");
  EXPECT_EQ(s.line_color, 7);
  EXPECT_EQ(s.program_origin, 2);  // ZTDEF not set: the definition directory is A:\ too
  EXPECT_EQ(s.shared_origin, 0);
}

// A name that does not fit is dropped whole, not shortened: the setting is empty, and the trace
// must show that no request to the system carried any part of it.
TEST(DefinitionFiles, ProgramNameTooLongForADefinitionNameLoadsNoProgramFile) {
  TempDir drive_a;
  auto options = options_on(drive_a);
  options.config.program_name = "LONGPROGNAME.EXE";  // LONGPROGNAME.def would be 16 characters
  options.trace = true;
  std::string name;
  auto result = test_support::run_program(
      [&](int argc, char** argv) {
        framework_start(static_cast<int16_t>(argc), argv);
        // Copied while the program runs, because the check itself comes after run_program has
        // returned.
        name = framework_settings.program_definition_name;
        return 0;
      },
      options);
  EXPECT_EQ(name, "");
  for (const std::string& line : requests(result.trace)) {
    EXPECT_EQ(line.find("LONGPROG"), std::string::npos) << line;
  }
}

// A ZTDEF value with the directory and shared file name it must be split into. Both value and
// directory may contain the <T> mark.
struct ZtdefCase {
  std::string ztdef;  // "<T>" stands for the host folder as C:\...
  std::string definition_dir;
  std::string shared_name;
};

TEST(Ztdef, DirectoryAndFileName) {
  TempDir folder;
  const std::string t = folder.dos_path();
  // Replaces marks until none is left. The loop ends only because the folder's DOS path does not
  // itself contain "<T>".
  auto expand = [&](std::string text) {
    for (size_t at; (at = text.find("<T>")) != std::string::npos;) text.replace(at, 3, t);
    return text;
  };
  const ZtdefCase cases[] = {
      {"<T>", "<T>\\", "ZT.def"},
      {"<T>\\", "<T>\\", "ZT.def"},
      {"<T>  ", "<T>\\", "ZT.def"},
      {"CFG", "A:\\CFG\\", "ZT.def"},
      {"\\CFG", "A:\\\\CFG\\", "ZT.def"},
      {"<T>\\MY.DEF", "<T>\\", "MY.DEF"},
      {"<T>\\MY.DEF  ", "<T>\\", "MY.DEF"},
      {"MY.DEF", "A:\\", "MY.DEF"},
      {"C:MY.DEF", "C:\\", "MY.DEF"},  // a drive and no directory: the drive's root
      {"C:", "C:\\", "ZT.def"},
      {"", "A:\\", "ZT.def"},
  };
  for (const ZtdefCase& c : cases) {
    SCOPED_TRACE(c.ztdef);
    // No definition file exists in this run, so the test covers only how the value is split, not
    // whether anything can be opened there.
    Settings s = run_with({}, {}, {"ZTDEF=" + expand(c.ztdef)});
    EXPECT_EQ(s.definition_dir, expand(c.definition_dir));
    EXPECT_EQ(s.shared_definition_name, c.shared_name);
  }
}

// The two files are looked for separately: ZT.def comes from the named folder with 12 instead of
// 3, while DREL.def, absent there, still comes from drive A:.
TEST(Ztdef, FilesAreTakenFromTheNamedFolderFirst) {
  TempDir drive_a, folder;
  drive_a.write("ZT.def", "LINE_COLOR 3\r\n");
  drive_a.write("DREL.def", "BACK_COLOR_R 1\r\n");
  folder.write("ZT.def", "LINE_COLOR 12\r\n");
  auto options = options_on(drive_a);
  options.config.environment = {"PATH=A:\\", "ZTDEF=" + folder.dos_path()};
  Settings s = start_and_capture(options);
  EXPECT_EQ(s.line_color, 12);
  EXPECT_EQ(s.shared_origin, 2);
  EXPECT_EQ(s.back_r, 1);  // not in the folder: from the program's directory
  EXPECT_EQ(s.program_origin, 1);
}

// A file name in ZTDEF replaces ZT.def as the shared file. The ZT.def on drive A: holds 3, so a
// fallback would show in the line colour.
TEST(Ztdef, NamedFileInTheNamedFolder) {
  TempDir drive_a, folder;
  drive_a.write("ZT.def", "LINE_COLOR 3\r\n");
  folder.write("MY.DEF", "LINE_COLOR 11\r\n");
  auto options = options_on(drive_a);
  options.config.environment = {"ZTDEF=" + folder.dos_path() + "\\MY.DEF"};
  Settings s = start_and_capture(options);
  EXPECT_EQ(s.line_color, 11);
  EXPECT_EQ(s.shared_origin, 2);
}

// A relative directory is taken from the root of the program's drive, and the blanks after CFG
// must be gone before the backslash is added, or the folder would not be found.
TEST(Ztdef, RelativeFolderOnTheProgramsDrive) {
  TempDir drive_a;
  drive_a.write("CFG/ZT.def", "LINE_COLOR 2\r\n");
  auto options = options_on(drive_a);
  options.config.environment = {"ZTDEF=CFG  "};
  Settings s = start_and_capture(options);
  EXPECT_EQ(s.definition_dir, "A:\\CFG\\");
  EXPECT_EQ(s.line_color, 2);
  EXPECT_EQ(s.shared_origin, 2);
}

// With no directory in ZTDEF the definition directory is A:\, so MY.DEF counts as found there,
// with origin 2, and is read instead of ZT.def.
TEST(Ztdef, FileNameOnlyIsLookedForInTheProgramsRoot) {
  Settings s = run_with({{"MY.DEF", "LINE_COLOR 6\r\n"}, {"ZT.def", "LINE_COLOR 1\r\n"}}, {},
                        {"ZTDEF=MY.DEF"});
  EXPECT_EQ(s.line_color, 6);
  EXPECT_EQ(s.shared_origin, 2);
}

// A folder that does not exist is no error: the search goes on in the program's directory, which
// the origin 1 records.
TEST(Ztdef, MissingFolderFallsBackOnTheProgramsDirectory) {
  Settings s = run_with({{"ZT.def", "LINE_COLOR 1\r\n"}}, {}, {"ZTDEF=C:\\NO\\SUCH\\DIR"});
  EXPECT_EQ(s.line_color, 1);
  EXPECT_EQ(s.shared_origin, 1);
}

// A folder below `base` whose MS-DOS name, with its backslash, is exactly `length` long.
std::string folder_of_length(const TempDir& base, size_t length) {
  // The returned text has no closing backslash and so is one character shorter than length. With a
  // prefix of 20 and a length of 80, the name gets 59 letters and the result has 79 characters.
  // The length must be greater than the prefix plus one, or the unsigned subtraction wraps round.
  const std::string prefix = base.dos_path() + "\\";
  std::string name(length - prefix.size() - 1, 'd');
  std::filesystem::create_directories(base.path() / name);
  return prefix + name;
}

TEST(Ztdef, ValueTooLongForTheDirectoryIsNotUsed) {
  TempDir folder;
  const std::string dir80 = folder_of_length(folder, 80);
  const std::string dir81 = folder_of_length(folder, 81);
  Settings fits = run_with({}, {}, {"ZTDEF=" + dir80});
  EXPECT_EQ(fits.definition_dir, dir80 + "\\");
  Settings too_long = run_with({}, {}, {"ZTDEF=" + dir81 + "\\MY.DEF"});
  EXPECT_EQ(too_long.definition_dir, "A:\\");
  EXPECT_EQ(too_long.shared_definition_name, "ZT.def");
  Settings name_too_long = run_with({}, {}, {"ZTDEF=C:\\CFG\\ABCDEFGHI.DEF"});
  EXPECT_EQ(name_too_long.definition_dir, "A:\\");
  EXPECT_EQ(name_too_long.shared_definition_name, "ZT.def");
  Settings twelve = run_with({}, {}, {"ZTDEF=C:\\CFG\\ABCDEFGH.DEF"});
  EXPECT_EQ(twelve.definition_dir, "C:\\CFG\\");
  EXPECT_EQ(twelve.shared_definition_name, "ABCDEFGH.DEF");
}

// A value as long as the environment's value buffer holds, or cut to it, is no directory of 80
// characters: the definition files are looked for as without ZTDEF.
TEST(Ztdef, ValueFillingTheEnvironmentBufferIsNotUsed) {
  for (size_t length : {kEnvValueSize - 1, kEnvValueSize + 40}) {
    // The value ends in a file name on purpose: if it were split in the usual way, the name or the
    // long directory would show up in the settings.
    const std::string value = "C:\\" + std::string(length - 9, 'D') + "\\MY.DEF";
    Settings s = run_with({}, {}, {"ZTDEF=" + value});
    EXPECT_EQ(s.definition_dir, "A:\\") << length;
    EXPECT_EQ(s.shared_definition_name, "ZT.def") << length;
  }
}

// The directory of 75 characters passes the limit of 80 for directories, so here it is the length
// of the full path that decides. One character less and the same file is opened.
TEST(Ztdef, PathOverEightyCharactersIsNotOpened) {
  TempDir drive_a, folder;
  drive_a.write("ZT.def", "LINE_COLOR 3\r\n");
  const std::string dir75 = folder_of_length(folder, 75);  // + "ZT.def": 81 characters
  const std::string dir74 = folder_of_length(folder, 74);  // + "ZT.def": 80 characters
  for (const std::string& dir : {dir75, dir74}) {
    // Drops the "C:" and turns the backslashes round, which gives the host's own path of the
    // folder.
    std::string host = dir.substr(2);
    std::replace(host.begin(), host.end(), '\\', '/');
    std::ofstream(host + "/ZT.def") << "LINE_COLOR 12\r\n";
  }
  auto options = options_on(drive_a);
  options.config.environment = {"ZTDEF=" + dir75};
  Settings over = start_and_capture(options);
  // The file on C: exists and holds 12; the 3 and the origin 1 show that it was passed over for
  // the one on drive A:.
  EXPECT_EQ(over.line_color, 3);
  EXPECT_EQ(over.shared_origin, 1);
  options.config.environment = {"ZTDEF=" + dir74};
  Settings at = start_and_capture(options);
  EXPECT_EQ(at.line_color, 12);
  EXPECT_EQ(at.shared_origin, 2);
}

// Without memory the number settings become 0, not their defaults 4 and 6, and graphics stays on
// although the file says G-. DF+ has no effect either, as no line is read.
TEST(DefinitionMemory, NoBlockAtAllReadsNoKeyAndOpensNoFile) {
  TempDir drive_a;
  drive_a.write("ZT.def", "LINE_COLOR 12\r\nB+\r\nG-\r\nDF+\r\n");
  auto options = options_on(drive_a);
  options.config.block_allocations_allowed = 0;
  options.trace = true;
  Settings s;
  auto result = test_support::run_program(
      [&](int argc, char** argv) {
        framework_start(static_cast<int16_t>(argc), argv);
        // Taken before release_definitions, so that the copy shows the state of the blocks
        // straight after the start.
        s = capture_settings();
        framework_test::mark(1);
        release_definitions();
        framework_stop();
        return 0;
      },
      options);
  EXPECT_EQ(s.line_color, 0);
  EXPECT_EQ(s.back_r, 0);
  EXPECT_EQ(s.back_g, 0);
  EXPECT_EQ(s.back_b, 0);
  EXPECT_EQ(s.key_click, 0);
  EXPECT_EQ(s.graphics_mode, 1);
  EXPECT_EQ(s.program_file_first, 0);
  EXPECT_FALSE(s.shared_block);
  const auto lines = requests(result.trace);
  for (const std::string& line : lines) {
    // AX=3D00 is the DOS call that opens a file for reading and AH=49 the one that frees memory.
    // With no block there is nothing to read into and nothing to give back.
    EXPECT_EQ(line.find("AX=3D00"), std::string::npos) << line;
    EXPECT_EQ(line.find("AH=49"), std::string::npos) << line;
  }
}

// Key lookup needs the second block as well: the shared file is opened and found, yet its
// LINE_COLOR and B+ do not count. The search order is still 1, because /D comes from the command
// line.
TEST(DefinitionMemory, NoSecondBlockLoadsTheSharedFileButReadsNoKey) {
  TempDir drive_a;
  drive_a.write("ZT.def", "LINE_COLOR 12\r\nB+\r\n");
  drive_a.write("DREL.def", "LINE_COLOR 2\r\n");
  auto options = options_on(drive_a);
  options.config.block_allocations_allowed = 1;
  options.args = {"/D"};
  options.trace = true;
  Settings s;
  auto result = test_support::run_program(
      [&](int argc, char** argv) {
        framework_start(static_cast<int16_t>(argc), argv);
        s = capture_settings();
        framework_test::mark(1);
        release_definitions();
        framework_test::mark(2);
        framework_stop();
        return 0;
      },
      options);
  EXPECT_EQ(s.line_color, 0);
  EXPECT_EQ(s.key_click, 0);
  EXPECT_EQ(s.program_file_first, 1);
  EXPECT_TRUE(s.shared_block);
  EXPECT_EQ(s.shared_origin, 2);
  EXPECT_FALSE(s.program_block);
  const auto lines = requests(result.trace);
  // The trace writes the backslash as \x5C. One open and one free match the single block that was
  // granted.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "int 21 AX=3D00 \"A:\\x5CZT.def\""), 1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "int 21 AH=49"), 1);
  for (const std::string& line : lines) EXPECT_EQ(line.find("DREL.def"), std::string::npos);
}

TEST(DefinitionFiles, OnlyTheFirst30720BytesAreSearched) {
  // Longer than the largest offset used below, so that substr can cut a filler of any size needed.
  std::string filler;
  while (filler.size() < 31000) filler += "; a comment line of the family's definition file\r\n";
  // Places the line at exactly the given byte: offset - 2 bytes of filler, then a line end.
  // Without that line end the key would fall inside a comment that was cut short.
  auto with_key_at = [&](size_t offset, const std::string& line) {
    std::string text = filler.substr(0, offset - 2) + "\r\n";
    return text + line;
  };
  // The cut falls inside the line: "LINE_COLOR 1" of "LINE_COLOR 12".
  Settings cut = run_with({{"ZT.def", with_key_at(30720 - 12, "LINE_COLOR 12\r\nB+\r\n")}});
  EXPECT_EQ(cut.line_color, 1);
  EXPECT_EQ(cut.key_click, 0);
  // "LINE_COLOR 12" with its line end is 15 bytes, so it ends exactly at the limit and is read
  // whole.
  Settings whole = run_with({{"ZT.def", with_key_at(30720 - 15, "LINE_COLOR 12\r\nB+\r\n")}});
  EXPECT_EQ(whole.line_color, 12);
  // The first byte of the line is the first one past the limit, so the key counts as absent and
  // the default 4 stays.
  Settings beyond = run_with({{"ZT.def", with_key_at(30720, "LINE_COLOR 12\r\n")}});
  EXPECT_EQ(beyond.line_color, 4);
}

// find_key and get_key_text on files loaded by framework_start, before the blocks go back.
class KeyText : public testing::Test {
 protected:
  // Runs body inside the program between the start and release_definitions, the only time the
  // blocks can be searched. A failed ASSERT in body returns from body alone, so the release still
  // happens.
  template <typename Body>
  void with_files(const std::string& shared, const std::string& program, Body body) {
    TempDir drive_a;
    drive_a.write("ZT.def", shared);
    if (!program.empty()) drive_a.write("DREL.def", program);
    test_support::run_program(
        [&](int argc, char** argv) {
          framework_start(static_cast<int16_t>(argc), argv);
          body();
          release_definitions();
          return 0;
        },
        options_on(drive_a));
  }
};

TEST_F(KeyText, RawValueIsCutAt255Characters) {
  const std::string long_value(300, 'x');
  // The raw value keeps the blank after KEY, so 255 characters are that blank and 254 letters.
  // get_key_text drops the blank first and then cuts at 80, which leaves 80 letters. The # marks
  // behind each buffer's size must survive, or the call wrote too far.
  with_files("KEY " + long_value + "\r\nNEXT 1\r\n", "", [&] {
    char value[256 + 16];
    std::memset(value, '#', sizeof value);
    EXPECT_NE(find_key(shared_definitions.block, "KEY", value), 0);
    EXPECT_EQ(std::string(value), " " + std::string(254, 'x'));
    for (size_t i = 256; i < sizeof value; ++i) ASSERT_EQ(value[i], '#') << i;
    char text[81 + 16];
    std::memset(text, '#', sizeof text);
    EXPECT_EQ(get_key_text("KEY", text), 1);
    EXPECT_EQ(std::string(text), std::string(80, 'x'));
    for (size_t i = 81; i < sizeof text; ++i) ASSERT_EQ(text[i], '#') << i;
  });
}

TEST_F(KeyText, TabsGoLeadingBlanksGoValueEndsAtCommentOrLineEnd) {
  // Between KEY and the semicolon stand a blank, a tab, two blanks, the text and a blank. find_key
  // removes the tabs only, which leaves three blanks in front; get_key_text removes those too but
  // keeps the one at the end.
  with_files("KEY \t  some\tvalue ; comment\r\nLF one\nCR two\rthree\r\nNOTHING\r\n", "", [&] {
    char raw[256], text[81];
    EXPECT_NE(find_key(shared_definitions.block, "KEY", raw), 0);
    EXPECT_STREQ(raw, "   somevalue ");
    EXPECT_EQ(get_key_text("KEY", text), 1);
    EXPECT_STREQ(text, "somevalue ");
    EXPECT_EQ(get_key_text("LF", text), 1);
    EXPECT_STREQ(text, "one");
    EXPECT_EQ(get_key_text("CR", text), 1);
    EXPECT_STREQ(text, "two");
    // A key without a value is found, answer 1 with empty text; a missing key answers 0 and also
    // empties the text, so only the answer tells the two apart.
    EXPECT_EQ(get_key_text("NOTHING", text), 1);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(find_key(shared_definitions.block, "MISSING", raw), 0);
    std::strcpy(text, "junk");
    EXPECT_EQ(get_key_text("MISSING", text), 0);
    EXPECT_STREQ(text, "");
  });
}

// The answer is a place in the search order, not a fixed file: 1 is the file searched first and 2
// the other. Once the order is turned round, SHARED therefore changes from 1 to 2.
TEST_F(KeyText, AnswerTellsWhichFileInSearchOrder) {
  with_files("BOTH s\r\nSHARED s\r\n", "BOTH p\r\nPROGRAM p\r\n", [&] {
    char text[81];
    EXPECT_EQ(get_key_text("BOTH", text), 1);
    EXPECT_STREQ(text, "s");
    EXPECT_EQ(get_key_text("PROGRAM", text), 2);
    EXPECT_EQ(get_key_text("SHARED", text), 1);
    framework_settings.program_file_first = 1;
    EXPECT_EQ(get_key_text("BOTH", text), 1);
    EXPECT_STREQ(text, "p");
    EXPECT_EQ(get_key_text("SHARED", text), 2);
    // A file that was not found is not searched, even though its block is held.
    program_definitions.origin = 0;
    EXPECT_EQ(get_key_text("PROGRAM", text), 0);
    EXPECT_EQ(get_key_text("SHARED", text), 2);
    framework_settings.program_file_first = 0;
  });
}

// The marks appear in the trace as writes to port FFFE, so the requests of each release can be
// told apart.
TEST(DefinitionRelease, SecondReleaseFindsNothing) {
  TempDir drive_a;
  drive_a.write("ZT.def", "B+\r\n");
  auto options = options_on(drive_a);
  options.trace = true;
  auto result = test_support::run_program(
      [&](int argc, char** argv) {
        framework_start(static_cast<int16_t>(argc), argv);
        release_definitions();
        framework_test::mark(1);
        release_definitions();
        framework_test::mark(2);
        return 0;
      },
      options);
  const auto lines = requests(result.trace);
  auto first = std::find(lines.begin(), lines.end(), "out FFFE 01");
  auto second = std::find(lines.begin(), lines.end(), "out FFFE 02");
  ASSERT_NE(first, lines.end());
  // The two marks directly follow each other, so the second release made no request at all.
  EXPECT_EQ(second - first, 1);
  // Two frees before the first mark, although only ZT.def exists: a block is held for the
  // program's file even when that file is not found.
  EXPECT_EQ(std::count(lines.begin(), first, "int 21 AH=49"), 2);
  EXPECT_EQ(shared_definitions.block, 0);
  EXPECT_EQ(program_definitions.origin, 0);
}

}  // namespace
