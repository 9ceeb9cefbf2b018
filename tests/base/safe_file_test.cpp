// The safe writer: what is on the disk after a write that worked, one that failed, and one that
// was pointed at something that is not a regular file.
#include "base/safe_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using safe_file::Special;
using test_support::TempFolder;

// The names in the folder, sorted.
std::vector<std::string> names_in(const fs::path& dir) {
  // The order of directory_iterator is unspecified, so the sort is what lets the tests compare
  // with a fixed list. A dangling link is listed too, by its own name, since no entry is followed.
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Follows a symbolic link. The mask drops the file type and keeps the permission, set-id and
// sticky bits; a failed stat gives 0, the same as a file with no permissions.
mode_t mode_of(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// POSIX has no call that only reads the mask, so it is set to 022 and put back at once. The mask
// belongs to the whole process: a file made by another thread in between would get the wrong mode.
mode_t current_umask() {
  const mode_t mask = umask(022);
  umask(mask);
  return mask;
}

// Runs `body` in a child process (for limits and descriptors of its own); its exit status.
template <typename Body>
int in_child(Body body) {
  const pid_t pid = fork();
  // _exit skips the exit handlers and the destructors of objects the child copied from the parent,
  // and does not flush stdio buffers a second time. A failed gtest check here would not reach the
  // parent, so bodies report by their return value.
  if (pid == 0) _exit(body());
  int status = 0;
  waitpid(pid, &status, 0);
  // The shell's convention: a child ended by SIGTERM (15) gives 143. A body's own codes must stay
  // below 128 to be told apart from a signal.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(SafeFile, ANewFileHasTheUsualModeAndNothingElseIsLeft) {
  TempFolder dir;
  const std::string path = dir.host_path("new.txt");
  std::string error;
  ASSERT_TRUE(safe_file::write_file(path, "hello\n", Special::refuse, error)) << error;
  EXPECT_EQ(dir.read("new.txt"), "hello\n");
  // The usual mode is what open with 0666 would give: 0644 under a umask of 022.
  EXPECT_EQ(mode_of(path), 0666 & ~current_umask());
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"new.txt"});
}

TEST(SafeFile, AReplacedFileKeepsItsMode) {
  // Under a umask of 022 a new file would get 0644, which is not in the list, so a replacement
  // that merely took the default mode would fail here.
  for (mode_t mode : {0600, 0640, 0664, 0755}) {
    SCOPED_TRACE(mode);
    TempFolder dir;
    const std::string path = dir.write("old.txt", "old contents").string();
    ASSERT_EQ(chmod(path.c_str(), mode), 0);
    std::string error;
    ASSERT_TRUE(safe_file::write_file(path, "new", Special::write_through, error)) << error;
    EXPECT_EQ(dir.read("old.txt"), "new");
    EXPECT_EQ(mode_of(path), mode);
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"old.txt"});
  }
}

TEST(SafeFile, ASymbolicLinkToAFileHasThatFileReplacedAndStays) {
  TempFolder dir;
  fs::create_directory(dir.path() / "real");
  dir.write("real/bank.txt", "old");
  fs::create_symlink(dir.path() / "real" / "bank.txt", dir.path() / "link.txt");
  std::string error;
  ASSERT_TRUE(safe_file::write_file(dir.host_path("link.txt"), "new", Special::refuse, error))
      << error;
  // A rename onto the link's own path would have put a regular file there. The new contents must
  // go to real/bank.txt, and that folder must hold no leftover either.
  EXPECT_TRUE(fs::is_symlink(dir.path() / "link.txt"));
  EXPECT_EQ(dir.read("real/bank.txt"), "new");
  EXPECT_EQ(names_in(dir.path() / "real"), std::vector<std::string>{"bank.txt"});
}

TEST(SafeFile, TargetsThatAreNeverWrittenAreRefusedAndLeftAlone) {
  TempFolder dir;
  fs::create_directory(dir.path() / "folder");
  fs::create_symlink(dir.path() / "nowhere" / "x", dir.path() / "dangling");
  // Opening a FIFO for writing normally blocks until a reader comes, and this one has none: the
  // refusal has to come without such an open, or the test hangs.
  ASSERT_EQ(mkfifo(dir.host_path("fifo").c_str(), 0600), 0);
  struct Case {
    std::string path;
    Special special;
    std::string reason;
  };
  // The folder, the dangling link and the missing folder are refused even under write_through. The
  // FIFO and the device are tried with refuse, because write_through accepts them, as the next two
  // tests show.
  const Case cases[] = {
      {dir.host_path("folder"), Special::write_through, "it is a folder"},
      {dir.host_path("folder") + "/", Special::refuse, "it is a folder"},
      {dir.host_path("dangling"), Special::write_through, "a symbolic link to nothing"},
      {dir.host_path("missing/x.png"), Special::write_through, "No such file or directory"},
      {dir.host_path("fifo"), Special::refuse, "it is a FIFO"},
      {"/dev/null", Special::refuse, "it is a device"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::string error;
    EXPECT_FALSE(safe_file::write_file(c.path, "bytes", c.special, error));
    // rfind with position 0 can match only at the start, so a result of 0 means that the message
    // begins with this prefix.
    EXPECT_EQ(error.rfind("cannot write " + c.path + ": ", 0), 0u) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
  EXPECT_TRUE(fs::is_directory(dir.path() / "folder"));
  EXPECT_TRUE(fs::is_empty(dir.path() / "folder"));
  EXPECT_TRUE(fs::is_fifo(dir.path() / "fifo"));
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  // The link points into a folder that does not exist; neither that folder nor its file may come
  // into being by writing through the link.
  EXPECT_FALSE(fs::exists(dir.path() / "nowhere"));
  EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"dangling", "fifo", "folder"}));
}

TEST(SafeFile, AFifoIsWrittenThrough) {
  TempFolder dir;
  const std::string fifo = dir.host_path("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::string received;
  // Both ends of a FIFO wait for each other in open, so the reader needs a thread of its own. Its
  // loop ends when read gives 0, which happens once the writer has closed its end.
  std::thread reader([&] {
    const int fd = open(fifo.c_str(), O_RDONLY);
    char buf[256];
    ssize_t n;
    while ((n = read(fd, buf, sizeof buf)) > 0) received.append(buf, static_cast<size_t>(n));
    close(fd);
  });
  std::string error;
  // EXPECT rather than ASSERT: an early return would destroy a thread that is still joinable, and
  // that calls std::terminate.
  EXPECT_TRUE(safe_file::write_file(fifo, "through the pipe", Special::write_through, error))
      << error;
  // The join must come before `received` is looked at, since the reader thread appends to it
  // without a lock.
  reader.join();
  EXPECT_EQ(received, "through the pipe");
  EXPECT_TRUE(fs::is_fifo(fifo));
}

TEST(SafeFile, ADeviceThatFailsIsReported) {
  std::string error;
  EXPECT_TRUE(safe_file::write_file("/dev/null", "gone", Special::write_through, error)) << error;
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  // On Linux /dev/full opens normally and fails its writes with ENOSPC, so the error arises while
  // writing and not while opening.
  EXPECT_FALSE(safe_file::write_file("/dev/full", "full", Special::write_through, error));
  EXPECT_EQ(error, "cannot write /dev/full: " + std::string(std::strerror(ENOSPC)));
}

TEST(SafeFile, AFailedWriteLeavesTheOldFileAndNoTemporaryFile) {
  TempFolder dir;
  const std::string path = dir.write("trace.txt", "the old trace").string();
  // A file size limit of 64 KiB and a write of 1 MiB, in a child (the limit is the process's).
  const int status = in_child([&] {
    // By default SIGXFSZ ends a process that goes past the limit; when it is ignored, write fails
    // with EFBIG instead, which is the path to be tested.
    signal(SIGXFSZ, SIG_IGN);
    const struct rlimit limit = {64 * 1024, 64 * 1024};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 10;
    std::string error;
    safe_file::Output out;
    if (!out.open(path, Special::write_through, error)) return 11;
    // 16 pieces of 64 KiB make 1 MiB, and the limit is reached after the first 64 KiB. The results
    // of the writes are not looked at: commit has to report a failure that happened earlier, with
    // its errno text intact.
    for (int i = 0; i < 16; ++i) out.write(std::string(64 * 1024, 'x'));
    if (out.commit(error)) return 12;
    if (error != "cannot write " + path + ": " + std::strerror(EFBIG)) return 13;
    return 0;
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(dir.read("trace.txt"), "the old trace");
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"trace.txt"});
}

TEST(SafeFile, AnOutputGivenUpLeavesTheTargetAsItWas) {
  TempFolder dir;
  const std::string path = dir.write("dump.txt", "old").string();
  {
    // The inner block ends the life of `out` without a commit, so the checks after it see what its
    // destructor leaves behind.
    safe_file::Output out;
    std::string error;
    ASSERT_TRUE(out.open(path, Special::write_through, error)) << error;
    out.write(std::string(200 * 1024, 'y'));
    // A flush that works shows that the 200 KiB were accepted, so the old contents do not survive
    // merely because the bytes were still waiting in memory.
    EXPECT_TRUE(out.flush());
  }
  EXPECT_EQ(dir.read("dump.txt"), "old");
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"dump.txt"});
}

TEST(SafeFile, TheLongestNameTheSystemAllowsIsWritten) {
  TempFolder dir;
  const long name_max = pathconf(dir.path().c_str(), _PC_NAME_MAX);
  // pathconf gives -1 on an error or when there is no limit; this stops the test before such a
  // value is cast to size_t and used as a length.
  ASSERT_GT(name_max, 8);
  // Both names have exactly name_max bytes: with a limit of 255, 255 times 'n', or 251 times 'm'
  // and ".png". A temporary name formed by adding to the target's name would be too long.
  for (const std::string& name : {std::string(static_cast<size_t>(name_max), 'n'),
                                  std::string(static_cast<size_t>(name_max) - 4, 'm') + ".png"}) {
    std::string error;
    EXPECT_TRUE(safe_file::write_file(dir.host_path(name), "long", Special::refuse, error))
        << error;
    EXPECT_EQ(dir.read(name), "long");
    // Replaced as well.
    EXPECT_TRUE(safe_file::write_file(dir.host_path(name), "again", Special::refuse, error))
        << error;
    EXPECT_EQ(dir.read(name), "again");
  }
  EXPECT_EQ(names_in(dir.path()).size(), 2u);
}

TEST(SafeFile, TheProgramsOwnStandardOutputIsWrittenAtItsOffset) {
  TempFolder dir;
  const std::string path = dir.write("log.txt", "earlier\n").string();
  struct stat before;
  ASSERT_EQ(stat(path.c_str(), &before), 0);
  // As `drel --dump=log.txt >> log.txt` or `--dump=/dev/stdout` would find it.
  const int status = in_child([&] {
    const int fd = open(path.c_str(), O_WRONLY | O_APPEND);
    // After dup2 the child's standard output is log.txt itself. O_APPEND has the kernel put each
    // write at the end of the file, so "earlier" is kept.
    if (fd < 0 || dup2(fd, STDOUT_FILENO) < 0) return 10;
    std::string error;
    if (!safe_file::write_file(path, "by name\n", Special::write_through, error)) return 11;
    if (!safe_file::write_file("/dev/stdout", "as /dev/stdout\n", Special::write_through, error))
      return 12;
    return 0;
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(dir.read("log.txt"), "earlier\nby name\nas /dev/stdout\n");
  struct stat after;
  ASSERT_EQ(stat(path.c_str(), &after), 0);
  // The same inode means that the file was written in place. A replacement would have left the
  // child's standard output on the old, nameless file, and the second write would be missing from
  // log.txt.
  EXPECT_EQ(after.st_ino, before.st_ino);
}

TEST(SafeFile, ANewFileNeverTakesTheNameOfAnother) {
  TempFolder dir;
  const std::string path = dir.host_path("shot.png");
  safe_file::Output out;
  std::string error;
  ASSERT_TRUE(out.open_new(path, error)) << error;
  out.write("mine");
  // Something takes the name while the output is written.
  dir.write("shot.png", "theirs");
  // open_new found the name free, yet commit must check again in the same step that gives the file
  // its name: a plain rename would replace "theirs" without an error.
  EXPECT_FALSE(out.commit(error));
  EXPECT_EQ(out.error_number(), EEXIST);
  EXPECT_EQ(dir.read("shot.png"), "theirs");
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"shot.png"});
  // The same Output is opened again after its failed commit. This time the name is already taken,
  // so the refusal comes from open_new and not from commit.
  EXPECT_FALSE(out.open_new(path, error));
  EXPECT_EQ(out.error_number(), EEXIST);
}

// Runs `body` in a child as an ordinary user (nobody, when the tests run as root, with the
// folder opened to it): the permission checks are the kernel's, which root passes.
template <typename Body>
int as_ordinary_user(const TempFolder& dir, Body body) {
  // Done before the fork and the change of user: the folder must be writable for user 65534, or
  // the cases would fail on the folder instead of for their own reasons.
  chmod(dir.path().c_str(), 0777);
  return in_child([&] {
    // The group has to change first, because after setuid the process no longer has the right to
    // change it. 20 lies above the five failures the body below can count.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return 20;
    return body();
  });
}

// Where the shell's `>` would be refused, or where a new file in the old one's place would lose
// something of it (its attributes, its other names, its owner), the file is refused and left as
// it was, with the reason; a folder that cannot be written is named as the fault.
TEST(SafeFile, WhatTheUserMayNotWriteOrWouldLoseIsRefused) {
  TempFolder dir;
  const std::string read_only = dir.write("ro.txt", "read-only").string();
  chmod(read_only.c_str(), 0444);
  fs::create_directory(dir.path() / "closed");
  const std::string in_closed = dir.write("closed/w.txt", "writable").string();
  chmod(in_closed.c_str(), 0666);
  // Closed last, as w.txt had to be created in it first. 0555 still lets a user reach w.txt,
  // itself 0666, so the refusal is about the folder alone.
  chmod((dir.path() / "closed").c_str(), 0555);
  const std::string linked = dir.write("linked.txt", "two names").string();
  fs::create_hard_link(linked, dir.path() / "other_name.txt");
  chmod(linked.c_str(), 0666);
  const std::string theirs = dir.write("theirs.txt", "root's").string();
  chmod(theirs.c_str(), 0666);
  struct Case {
    std::string path, reason, kept;
  };
  // When root runs the tests, these files belong to another user as well, so the cases also fix
  // that the reasons given here are reported ahead of the owner. An empty `kept` marks a file that
  // must not exist.
  const std::vector<Case> cases = {
      {read_only, std::strerror(EACCES), "read-only"},
      {in_closed,
       "its folder " + dir.host_path("closed") + " cannot be written: " + std::strerror(EACCES),
       "writable"},
      {dir.host_path("closed/new.txt"),
       "its folder " + dir.host_path("closed") + " cannot be written: " + std::strerror(EACCES),
       ""},
      {linked, "it has 2 names (hard links)", "two names"},
  };
  const int status = as_ordinary_user(dir, [&] {
    int failed = 0;
    for (const Case& c : cases) {
      std::string error;
      if (safe_file::write_file(c.path, "replaced", Special::write_through, error) ||
          error.find("cannot write " + c.path + ": " + c.reason) != 0) {
        // Printed directly, because only the exit status, here the number of failures, gets back
        // to the parent.
        std::fprintf(stderr, "%s: %s\n", c.path.c_str(), error.c_str());
        ++failed;
      }
    }
    // A file of root's that everyone may write: a new file in its place would be nobody's.
    std::string error;
    // Holds only when in_child dropped root. An ordinary user who runs the tests owns theirs.txt,
    // and the write would rightly succeed.
    if (geteuid() != 0 && getuid() == 65534 &&
        (safe_file::write_file(theirs, "replaced", Special::write_through, error) ||
         error.find("belongs to another user") == std::string::npos)) {
      std::fprintf(stderr, "%s: %s\n", theirs.c_str(), error.c_str());
      ++failed;
    }
    return failed;
  });
  // Without write permission on the folder, an ordinary user could not remove w.txt from it
  // afterwards.
  chmod((dir.path() / "closed").c_str(), 0755);
  EXPECT_EQ(status, 0);
  for (const Case& c : cases) {
    if (!c.kept.empty()) {
      // read takes a path relative to the folder, so the folder's path and the slash are cut off:
      // with a folder /tmp/d (6 characters), /tmp/d/ro.txt from position 7 is ro.txt.
      EXPECT_EQ(dir.read(c.path.substr(dir.path().string().size() + 1)), c.kept);
    }
  }
  EXPECT_EQ(dir.read("theirs.txt"), "root's");
  EXPECT_EQ(dir.read("other_name.txt"), "two names");
  EXPECT_EQ(names_in(dir.path() / "closed"), std::vector<std::string>{"w.txt"});
  EXPECT_EQ(
      names_in(dir.path()),
      (std::vector<std::string>{"closed", "linked.txt", "other_name.txt", "ro.txt", "theirs.txt"}));
}

// A replaced file keeps its extended attributes, and with them its ACL.
TEST(SafeFile, AReplacedFileKeepsItsExtendedAttributesAndAcl) {
  TempFolder dir;
  const std::string path = dir.write("bank.txt", "old").string();
  // The value is 6 bytes without a closing zero. File systems without user attributes refuse the
  // call, and the test is skipped there.
  if (setxattr(path.c_str(), "user.origin", "editor", 6, 0) != 0) {
    GTEST_SKIP() << "no user attributes here: " << std::strerror(errno);
  }
  // An ACL in the kernel's form: version 2, then (tag, permissions, id) entries: the owner rw,
  // user 65534 r, the group r, the mask r, others r.
  struct Entry {
    uint16_t tag, perm;
    uint32_t id;
  };
  // 4 bytes of version and 5 entries of 8 bytes make 44, with no padding between them, so the
  // struct can be passed to setxattr as it is. The id ~0u stands in entries that name no
  // particular user or group.
  struct {
    uint32_t version = 2;
    Entry entries[5] = {
        {0x01, 6, ~0u}, {0x02, 4, 65534}, {0x04, 4, ~0u}, {0x10, 4, ~0u}, {0x20, 4, ~0u}};
  } acl;
  // A file system may have user attributes but no ACLs; the ACL is then left out and the rest is
  // still checked.
  const bool have_acl = setxattr(path.c_str(), "system.posix_acl_access", &acl, sizeof acl, 0) == 0;
  std::string error;
  ASSERT_TRUE(safe_file::write_file(path, "new", Special::write_through, error)) << error;
  EXPECT_EQ(dir.read("bank.txt"), "new");
  // getxattr adds no closing zero, so the zero-filled buffer is what ends the string for
  // EXPECT_STREQ.
  char value[64] = {};
  EXPECT_EQ(getxattr(path.c_str(), "user.origin", value, sizeof value), 6);
  EXPECT_STREQ(value, "editor");
  if (have_acl) {
    decltype(acl) got;
    EXPECT_EQ(getxattr(path.c_str(), "system.posix_acl_access", &got, sizeof got),
              static_cast<ssize_t>(sizeof acl));
    EXPECT_EQ(got.entries[1].id, 65534u);
  }
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"bank.txt"});
}

// The temporary file goes whatever happens meanwhile: its folder moved away (the write is refused
// then, rather than landing where nobody asked) or a signal that ends the program.
TEST(SafeFile, NoTemporaryFileIsLeftWhenTheFolderMovesOrASignalEndsTheProgram) {
  TempFolder dir;
  fs::create_directory(dir.path() / "out");
  const std::string path = dir.host_path("out/t.txt");
  {
    safe_file::Output out;
    std::string error;
    ASSERT_TRUE(out.open(path, Special::write_through, error)) << error;
    out.write("trace");
    // The temporary file moves along with its folder, and a new, empty folder takes the old path.
    // Removing it by its old full path would miss it, hence the check of out.old after the block.
    fs::rename(dir.path() / "out", dir.path() / "out.old");
    fs::create_directory(dir.path() / "out");
    EXPECT_FALSE(out.commit(error));
    EXPECT_NE(error.find("its folder " + dir.host_path("out") + " was moved or replaced"),
              std::string::npos)
        << error;
  }
  EXPECT_TRUE(fs::is_empty(dir.path() / "out.old"));
  EXPECT_TRUE(fs::is_empty(dir.path() / "out"));
  for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGPIPE, SIGABRT}) {
    SCOPED_TRACE(sig);
    const int status = in_child([&] {
      safe_file::Output out;
      std::string error;
      if (!out.open(path, Special::write_through, error)) return 10;
      out.write(std::string(100000, 'x'));
      out.flush();
      // Death by a signal runs no destructor, so the cleanup cannot come from that of `out`. The
      // signal must still end the process: 128 + sig is expected, and 11 would mean that raise
      // returned.
      raise(sig);
      return 11;
    });
    EXPECT_EQ(status, 128 + sig);
    EXPECT_TRUE(fs::is_empty(dir.path() / "out"));
  }
}

// Outputs are checked against inputs and each other by what they are, not by how they are named.
TEST(SafeFile, TheSameFileByAnyName) {
  TempFolder dir;
  const std::string bank = dir.write("bank.txt", "bank").string();
  dir.write("other.txt", "other");
  fs::create_symlink(bank, dir.path() / "link.txt");
  fs::create_hard_link(bank, dir.path() / "hard.txt");
  fs::create_directory(dir.path() / "sub");
  struct Case {
    std::string a, b;
    bool same;
  };
  // Names that do not exist yet can still be the same file, as new.txt and sub/../new.txt are;
  // `sub` has to exist for that path to resolve. /dev/null does not count as the same file even as
  // itself.
  const Case cases[] = {
      {bank, bank, true},
      {bank, dir.host_path("link.txt"), true},
      {bank, dir.host_path("hard.txt"), true},
      {bank, dir.host_path("sub/../bank.txt"), true},
      {bank, dir.host_path("other.txt"), false},
      {dir.host_path("new.txt"), dir.host_path("sub/../new.txt"), true},
      {dir.host_path("new.txt"), dir.host_path("new2.txt"), false},
      {dir.host_path("new.txt"), bank, false},
      {"/dev/null", "/dev/null", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(safe_file::same_file(c.a, c.b), c.same) << c.a << " " << c.b;
}

}  // namespace
