// The real drel binary writing its dumps, pictures and trace: where they may go, what a failure
// leaves on the disk, and the status that tells a failed write from anything else.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/safe_file.h"
#include "tests/support/drel_binary.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using test_support::ChildSetup;
using test_support::run_drel;
using test_support::TempFolder;

const std::string kClock = "--clock=10:20:30";
const std::string kDirectory = "--program-dir=" DREL_SOURCE_DATA_DIR;

std::vector<std::string> names_in(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The first screen's dump, as drel writes it to standard output.
std::string first_dump() {
  return run_drel({"--keys=dump", kClock, kDirectory}).out;
}

TEST(DrelOutput, AWriteThatFailsEndsWithItsOwnStatusAndSaysWhy) {
  TempFolder dir;
  fs::create_directories(dir.path() / "shot1.png");
  const std::string full = "cannot write /dev/full: " + std::string(std::strerror(ENOSPC));
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      // Standard output on a full device, and devices written through.
      {{"--keys=dump", "--dump=/dev/full"}, full},
      {{"--keys=dump", "--png=/dev/full", "--dump=/dev/null"}, full},
      // The trace failed with status 0 once: the program itself ends well here.
      {{"--keys=esc", "--trace=/dev/full"}, full},
      // Targets that are never replaced, refused before the program starts.
      {{"--keys=dump", "--dump=" + dir.path().string()}, "it is a folder"},
      {{"--keys=esc", "--trace=" + dir.host_path("no/such/trace.txt")},
       "cannot write " + dir.host_path("no/such/trace.txt") + ": "},
      {{"--keys=dump", "--dump=/dev/null", "--png=" + dir.host_path("shot%d.png")},
       "cannot write " + dir.host_path("shot1.png") + ": it is a folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    std::vector<std::string> args = c.args;
    args.push_back(kDirectory);
    const test_support::DrelRun run = run_drel(args);
    EXPECT_EQ(run.status, safe_file::kExitCannotWrite);
    EXPECT_EQ(run.err.rfind("drel: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"shot1.png"});
  EXPECT_TRUE(fs::is_empty(dir.path() / "shot1.png"));
}

TEST(DrelOutput, AFileSizeLimitLeavesTheOldTraceAndNoTemporaryFile) {
  TempFolder dir;
  const std::string trace = dir.write("trace.txt", "the old trace\n").string();
  ChildSetup setup;
  setup.file_size_limit = 16 * 1024;
  const test_support::DrelRun run =
      run_drel({"--keys=1,down,3,esc", "--trace=" + trace, kDirectory}, {}, setup);
  EXPECT_EQ(run.status, safe_file::kExitCannotWrite);
  EXPECT_NE(run.err.find("drel: cannot write " + trace + ": " + std::strerror(EFBIG)),
            std::string::npos)
      << run.err;
  EXPECT_EQ(dir.read("trace.txt"), "the old trace\n");
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"trace.txt"});
}

TEST(DrelOutput, DumpsGoThroughStandardOutputAndDevicesAndReplaceFilesKeepingTheirMode) {
  const std::string dump = first_dump();
  ASSERT_EQ(dump.rfind("--- screen 1\n", 0), 0u);
  const test_support::DrelRun through =
      run_drel({"--keys=dump", "--dump=/dev/stdout", "--trace=/dev/null", kClock, kDirectory});
  EXPECT_EQ(through.status, 3);
  EXPECT_EQ(through.out, dump);

  TempFolder dir;
  const std::string path = dir.write("dump.txt", "an old dump").string();
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  const test_support::DrelRun replaced =
      run_drel({"--keys=dump", "--dump=" + path, kClock, kDirectory});
  EXPECT_EQ(replaced.status, 3);
  EXPECT_EQ(dir.read("dump.txt"), dump);
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"dump.txt"});
}

TEST(DrelOutput, AClosedStandardDescriptorIsNeverTakenByAFile) {
  const std::string dump = first_dump();
  for (int fd : {0, 1, 2}) {
    SCOPED_TRACE(fd);
    TempFolder dir;
    ChildSetup setup;
    setup.closed_fd = fd;
    // The script runs out with a message on standard error, which must not land in a file.
    const test_support::DrelRun run =
        run_drel({"--keys=dump", "--dump=" + dir.host_path("dump.txt"),
                  "--trace=" + dir.host_path("trace.txt"), kClock, kDirectory},
                 {}, setup);
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(dir.read("dump.txt"), dump);
    const std::string trace = dir.read("trace.txt");
    EXPECT_FALSE(trace.empty());
    EXPECT_EQ(trace.find("drel:"), std::string::npos);
  }
}

}  // namespace

namespace {

std::string read_whole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// An output that is the same file as an input of the run, or as another output, by any name:
// refused before anything runs (status 2, one line naming both), and every file left as it was.
TEST(DrelOutput, AnOutputThatIsAnInputOrAnotherOutputIsRefusedBeforeTheRun) {
  TempFolder dir;
  const std::string bank =
      dir.write("mybank.txt", read_whole(DREL_SOURCE_DATA_DIR "/Drel.txt")).string();
  const std::string definitions = dir.write("defs/ZT.def", "LINE_COLOR 7\r\n").string();
  fs::create_symlink(bank, dir.path() / "link.txt");
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> env;
    std::string says;
  };
  const std::string f = "/F" + bank;
  const Case cases[] = {
      {{f, "--keys=dump,esc", "--dump=" + bank},
       {},
       "--dump=" + bank + " names the same file as the bank"},
      {{f, "--keys=esc", "--trace=" + bank}, {}, "names the same file as the bank " + bank},
      {{f, "--keys=dump,esc", "--dump=" + dir.host_path("link.txt")}, {}, "as the bank"},
      {{f, "--keys=dump,esc", "--png=" + bank}, {}, "--png=" + bank},
      {{"--keys=esc", "--trace=" + definitions},
       {"ZTDEF=" + dir.host_path("defs")},
       "names the same file as the definition file " + definitions},
      {{"--keys=dump,esc", "--dump=" + dir.host_path("x"), "--trace=" + dir.host_path("x")},
       {},
       "--dump=" + dir.host_path("x") + " and --trace=" + dir.host_path("x") +
           " name the same file"},
      {{"--keys=dump,esc", "--dump=" + dir.host_path("x.png"), "--png=" + dir.host_path("x.png")},
       {},
       "name the same file: nothing was run"},
      {{"--keys=dump,dump,esc", "--dump=" + dir.host_path("x2.png"),
        "--png=" + dir.host_path("x%d.png")},
       {},
       "name the same file"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    args.push_back(kDirectory);
    const test_support::DrelRun run = run_drel(args, c.env);
    EXPECT_EQ(run.status, 2) << c.says << "\n" << run.err;
    EXPECT_EQ(run.err.rfind("drel: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(run.out, "");
  }
  EXPECT_EQ(dir.read("mybank.txt"), read_whole(DREL_SOURCE_DATA_DIR "/Drel.txt"));
  EXPECT_EQ(dir.read("defs/ZT.def"), "LINE_COLOR 7\r\n");
  EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"defs", "link.txt", "mybank.txt"}));
}

// Every message that names outside data (arguments, options, variables, file names) shows a
// control and a sequence that is not UTF-8 as visible marks: nothing reaches the terminal raw.
TEST(DrelOutput, MessagesShowOutsideDataVisibly) {
  const std::string planted = "\x1b]0;x\x07\xED\xA0\x80";
  const std::vector<std::vector<std::string>> cases = {
      {"--keys=esc", "/F" + planted},
      {"--bogus" + planted},
      {"--clock=" + planted},
      {"--env=" + planted},
      {"--keys=esc", "--program-dir=/nonexistent/" + planted},
      {"--keys=dump", "--dump=/nonexistent/" + planted},
      {"--keys=esc", "--trace=/nonexistent/" + planted},
      {"--keys=" + planted},
      {"--graphics=" + planted},
  };
  for (const std::vector<std::string>& args : cases) {
    const test_support::DrelRun run = run_drel(args, {"ZTDEF"});
    EXPECT_NE(run.status, 0) << args.back();
    EXPECT_FALSE(run.err.empty()) << args.back();
    EXPECT_EQ(run.err.find('\x1b'), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find('\x07'), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("\xED\xA0\x80"), std::string::npos) << run.err;
  }
  // An argument and a variable that MS-DOS cannot write (bytes that are not UTF-8 are taken as
  // Shift-JIS already): said with the control shown.
  for (const auto& [args, env] : std::vector<std::pair<std::vector<std::string>, std::string>>{
           {{"--keys=esc", kDirectory, "/F\x1b]0;x\x07😀"}, "ZTDEF"},
           {{"--keys=esc", kDirectory}, "ZTDEF=C:\\\x1b]0;x\x07😀"}}) {
    const test_support::DrelRun run = run_drel(args, {env});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("␛]0;x␇😀' holds the character '😀' (U+1F600), which MS-DOS"),
              std::string::npos)
        << run.err;
  }
}

}  // namespace
