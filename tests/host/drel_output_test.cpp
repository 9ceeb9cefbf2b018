// The real drel binary writing its dumps, pictures and trace: where they may go, what a failure
// leaves on the disk, and the status that tells a failed write from anything else.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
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
