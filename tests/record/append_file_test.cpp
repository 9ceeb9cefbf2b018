/*
 * Checks appending to a file and making private folders against the real file system, each test in
 * a temporary folder of its own. Where a test needs two writers at once or a process-wide limit,
 * it forks: the child appends and reports only through its exit status, and the parent waits for
 * it before reading the file back. A refused or failed append must also leave existing contents as
 * they were.
 */
#include "host/record/append_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <sstream>
#include <string>

#include "tests/support/temp_folder.h"

namespace {

using test_support::TempFolder;

TEST(AppendFile, AddsToTheEndAndCreatesPrivately) {
  TempFolder folder;
  const std::string path = folder.host_path("history.jsonl");
  std::string error;
  ASSERT_TRUE(safe_file::append_file(path, "one\n", error)) << error;
  ASSERT_TRUE(safe_file::append_file(path, "two\n", error)) << error;
  EXPECT_EQ(folder.read("history.jsonl"), "one\ntwo\n");
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(AppendFile, TwoWritersAtOnceKeepEveryLineWhole) {
  TempFolder folder;
  const std::string path = folder.host_path("history.jsonl");
  constexpr int kLines = 100;
  pid_t children[2];
  for (int c = 0; c < 2; ++c) {
    children[c] = fork();
    ASSERT_GE(children[c], 0);
    if (children[c] == 0) {
      // Lines larger than a pipe's atomic size, so only the lock keeps them whole.
      const std::string line = std::string(8000, c == 0 ? 'a' : 'b') + "\n";
      std::string error;
      for (int i = 0; i < kLines; ++i) {
        // _exit keeps the child from returning into the test runner and from flushing stdio
        // buffers copied from the parent.
        if (!safe_file::append_file(path, line, error)) _exit(1);
      }
      _exit(0);
    }
  }
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  std::istringstream in(folder.read("history.jsonl"));
  std::string line;
  int lines = 0;
  while (std::getline(in, line)) {
    ++lines;
    ASSERT_EQ(line.size(), 8000u);
    // No character may differ from the line's first, so a line of 8000 mixing 'a' and 'b' fails
    // too. The order of the two writers is left open.
    ASSERT_EQ(line.find_first_not_of(line[0]), std::string::npos);
  }
  EXPECT_EQ(lines, 2 * kLines);
}

TEST(AppendFile, RefusesWhatIsNotARegularFile) {
  TempFolder folder;
  folder.write("real.jsonl", "kept\n");
  std::filesystem::create_symlink(folder.path() / "real.jsonl", folder.path() / "link.jsonl");
  // Opening a FIFO for writing blocks while it has no reader, so an append that simply opened it
  // would hang here.
  ASSERT_EQ(mkfifo(folder.host_path("fifo").c_str(), 0600), 0);
  std::filesystem::create_directory(folder.path() / "folder");
  for (const char* name : {"link.jsonl", "fifo", "folder"}) {
    std::string error;
    EXPECT_FALSE(safe_file::append_file(folder.host_path(name), "x\n", error)) << name;
    EXPECT_NE(error.find("cannot write " + folder.host_path(name) + ": "), std::string::npos)
        << error;
  }
  std::string error;
  EXPECT_FALSE(safe_file::append_file("/dev/null", "x\n", error));
  // Had the link been followed, this would read "kept\nx\n".
  EXPECT_EQ(folder.read("real.jsonl"), "kept\n");
}

TEST(AppendFile, AFailedWriteLeavesTheFileAsItWas) {
  TempFolder folder;
  const std::string path = folder.host_path("history.jsonl");
  folder.write("history.jsonl", std::string(1000, 'x') + "\n");
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The file size limit stands in for a full disk: the write stops part way.
    std::signal(SIGXFSZ, SIG_IGN);
    // The file already holds 1001 bytes, so 3095 of the 10001 new ones fit below 4096. The limit
    // binds only the child, and with SIGXFSZ ignored the write returns an error instead of killing
    // it.
    struct rlimit limit = {4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    std::string error;
    const bool ok = safe_file::append_file(path, std::string(10000, 'y') + "\n", error);
    _exit(!ok && error.find("cannot write") == 0 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(folder.read("history.jsonl"), std::string(1000, 'x') + "\n");
}

TEST(AppendFile, MakesPrivateFolders) {
  TempFolder folder;
  const std::string path = folder.host_path("state/drel");
  std::string error;
  ASSERT_TRUE(safe_file::make_private_folders(path, error)) << error;
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // A regular file already has the name, so no folder can be made there.
  folder.write("file", "");
  EXPECT_FALSE(safe_file::make_private_folders(folder.host_path("file"), error));
}

}  // namespace
