// MS-DOS files on the host: paths of both drives, case-insensitive names, handles, errors.
#include <dirent.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "machine/core.h"
#include "machine/machine.h"
#include "tests/machine/dos_calls.h"

namespace {

namespace fs = std::filesystem;
using dos_test::get_bytes;
using dos_test::int21;
using dos_test::kScratch;
using dos_test::open_path;
using dos_test::put_bytes;
using machine::Regs;

// Binary mode keeps the bytes as given. The stream closes when the function returns, so the file
// is complete before a machine opens it.
void write_file(const fs::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary);
  out << text;
}

std::string dos_slashes(std::string s) {
  for (char& c : s) {
    if (c == '/') c = '\\';
  }
  return s;
}

// The count includes the entries "." and ".." and the descriptor of the listing itself, so only
// the difference between two calls means anything. It gives -1 if the folder cannot be read.
int open_descriptors() {
  int n = 0;
  DIR* d = opendir("/proc/self/fd");
  if (!d) return -1;
  while (readdir(d)) ++n;
  closedir(d);
  return n;
}

// Each test gets its own folder tree: "prog" serves as drive A: and the root as the current folder
// of C:. The host names mix upper and lower case so that lookups in another case are really
// tested.
class DosFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::path(::testing::TempDir()) /
            ("dos_files_" +
             std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what an interrupted run may have left, so that tests which create or delete files
    // start from the same tree.
    fs::remove_all(root_);
    fs::create_directories(root_ / "Sub");
    fs::create_directories(root_ / "prog");
    // Sixteen bytes, each equal to its own offset in hex, so ReadAndSeek can tell the position
    // from the text.
    write_file(root_ / "Bank.txt", "0123456789abcdef");
    write_file(root_ / "Sub" / "Data.TXT", "data");
    write_file(root_ / "prog" / "ZT.def", "B+\r\n");
    config_.program_dir = (root_ / "prog").string();
    config_.current_dir = root_.string();
  }
  void TearDown() override { fs::remove_all(root_); }

  // The machine is gone when this returns; tests that look at it after the program has ended make
  // their own.
  void run(const std::function<void()>& body) {
    machine::Machine m(config_);
    m.run(body);
  }

  fs::path root_;
  machine::MachineConfig config_;
};

// A missing last name gives error 2, file not found, while a missing or impossible folder before
// it gives 3, path not found. Opening a folder gives 5, access denied.
TEST_F(DosFiles, OpenFindsFilesAsMsDosDoes) {
  std::string abs = root_.string();
  struct Case {
    std::string path;
    int error;  // 0: opened
  } cases[] = {
      {"Bank.txt", 0},
      {"BANK.TXT", 0},
      {"bank.TXT", 0},
      {"sub\\data.txt", 0},
      {"SUB/DATA.TXT", 0},
      {".\\Sub\\.\\Data.TXT", 0},
      {"Sub\\..\\Bank.txt", 0},
      {abs + "/Sub/Data.TXT", 0},  // a host path as given in a shell
      {"C:" + dos_slashes(abs) + "\\sub\\data.txt", 0},
      {"c:" + dos_slashes(abs) + "/BANK.txt", 0},
      {"A:\\ZT.def", 0},
      {"a:\\zt.DEF", 0},
      {"A:zt.def", 0},
      {"A:/ZT.def", 0},
      {"missing.txt", 2},
      {"A:\\DREL.EXE", 2},  // the program file is not on the host
      {"Sub\\missing.txt", 2},
      {"nofolder\\x.txt", 3},
      {"Bank.txt\\x", 3},       // a file is no folder
      {"A:\\..\\Bank.txt", 3},  // no way above the root of A:
      {"Sub\\", 3},
      {"Sub\\\\Data.txt", 0},
      {"A:\\/ZT.def", 0},
      {"//" + abs + "//Bank.txt", 0},
      {"B:\\x.txt", 3},
      {"", 3},
      {std::string(300, 'a'), 3},
      {"Sub", 5},  // a folder cannot be opened
      {"*.txt", 2},
  };
  run([&] {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.path);
      Regs r = open_path(c.path);
      if (c.error == 0) {
        ASSERT_FALSE(r.cf) << "AX=" << r.ax;
        EXPECT_GE(r.ax, 5);
        // Closing at once is needed: 17 cases open a file, but only 15 of the 20 handles are free,
        // so later cases would fail with error 4.
        EXPECT_FALSE(int21(0x3E00, r.ax).cf);
      } else {
        EXPECT_TRUE(r.cf);
        EXPECT_EQ(r.ax, c.error);
      }
    }
  });
}

TEST_F(DosFiles, ALongPathFailsWithoutTouchingTheMemoryBehindIt) {
  run([&] {
    // 300 bytes without a zero within MS-DOS's limit of 128.
    std::string path(300, 'x');
    machine::far_write(kScratch, 0, path.data(), path.size());
    machine::pokeb(kScratch, 300, 0);
    Regs r = int21(0x3D00);
    EXPECT_TRUE(r.cf);
    EXPECT_EQ(r.ax, 3);
    // All 300 bytes must read back unchanged, which shows that the failed call wrote no end mark
    // or shortened path into the program's memory.
    EXPECT_EQ(get_bytes(kScratch, 0, 300), path);
  });
}

TEST_F(DosFiles, ReadAndSeek) {
  run([&] {
    Regs o = open_path("bank.txt");
    ASSERT_FALSE(o.cf);
    uint16_t h = o.ax;
    EXPECT_EQ(h, 5);  // the first handle after the five standard ones

    Regs r = int21(0x3F00, h, 4, 0x100);
    EXPECT_FALSE(r.cf);
    EXPECT_EQ(r.ax, 4);
    EXPECT_EQ(get_bytes(kScratch, 0x100, 4), "0123");

    // The seeks share one handle, and each read moves the pointer for the next row. After seek 10
    // and two bytes read it stands at 12, so -4 from there gives 8. Going past the end succeeds
    // and then reads nothing; going before the start or using whence 3 fails.
    struct Seek {
      uint8_t whence;
      int32_t offset;
      bool fails;
      uint32_t position;
      std::string next;  // the two bytes read from there
    } seeks[] = {
        {0, 10, false, 10, "ab"}, {1, -4, false, 8, "89"},  {2, -1, false, 15, "f"},
        {2, 0, false, 16, ""},    {0, 100, false, 100, ""}, {1, -1000, true, 0, ""},
        {3, 0, true, 0, ""},
    };
    for (const Seek& s : seeks) {
      SCOPED_TRACE(std::to_string(s.whence) + " " + std::to_string(s.offset));
      // The offset travels as two words, CX high and DX low: -4 is FFFFFFFCh, so CX = FFFFh and DX
      // = FFFCh.
      uint32_t off = static_cast<uint32_t>(s.offset);
      Regs k = int21(static_cast<uint16_t>(0x4200 | s.whence), h, static_cast<uint16_t>(off >> 16),
                     static_cast<uint16_t>(off));
      EXPECT_EQ(k.cf, s.fails);
      if (s.fails) continue;
      EXPECT_EQ((static_cast<uint32_t>(k.dx) << 16) | k.ax, s.position);
      Regs rd = int21(0x3F00, h, 2, 0x200);
      EXPECT_FALSE(rd.cf);
      // Only the AX bytes really read are compared. At the end of the file the call succeeds with
      // a short count, and the buffer may still hold bytes of the previous read.
      EXPECT_EQ(get_bytes(kScratch, 0x200, rd.ax), s.next);
    }
    EXPECT_FALSE(int21(0x3E00, h).cf);
    // A closed handle is gone.
    Regs again = int21(0x3F00, h, 2, 0x200);
    EXPECT_TRUE(again.cf);
    EXPECT_EQ(again.ax, 6);
  });
}

TEST_F(DosFiles, HandleErrors) {
  run([&] {
    // The calls are made while this table is being built, in the order of its rows, and the loop
    // only checks the saved registers. The comma expression puts the path in memory before the
    // open that uses it.
    struct Case {
      const char* what;
      Regs r;
      uint16_t error;
    } cases[] = {
        {"close a free handle", int21(0x3E00, 7), 6},
        {"close beyond the table", int21(0x3E00, 99), 6},
        {"read a free handle", int21(0x3F00, 12, 1, 0x100), 6},
        {"write beyond the table", int21(0x4000, 0xFFFF, 1, 0x100), 6},
        {"seek a free handle", int21(0x4200, 9), 6},
        {"open with access code 3", (put_bytes("Bank.txt"), int21(0x3D03)), 12},
        {"unknown function", int21(0xEE00), 1},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      EXPECT_TRUE(c.r.cf);
      EXPECT_EQ(c.r.ax, c.error);
    }
  });
}

TEST_F(DosFiles, TwentyHandlesAtMost) {
  run([&] {
    // Handles 0 to 4 are taken from the start, which leaves 5 to 19. The loop uses them all and
    // closes none, so the next open and the create must both fail with error 4, too many open
    // files.
    for (uint16_t expected = 5; expected < 20; ++expected) {
      Regs r = open_path("Bank.txt");
      ASSERT_FALSE(r.cf);
      EXPECT_EQ(r.ax, expected);
    }
    Regs full = open_path("Bank.txt");
    EXPECT_TRUE(full.cf);
    EXPECT_EQ(full.ax, 4);
    Regs created = (put_bytes("new.txt"), int21(0x3C00, 0, 0));
    EXPECT_TRUE(created.cf);
    EXPECT_EQ(created.ax, 4);
    // A handle closed is the next one given.
    EXPECT_FALSE(int21(0x3E00, 11).cf);
    EXPECT_EQ(open_path("Bank.txt").ax, 11);
  });
}

TEST_F(DosFiles, CreateWriteDeleteAndAttributes) {
  run([&] {
    put_bytes("Sub\\Out.TXT");
    Regs c = int21(0x3C00, 0, 0);
    ASSERT_FALSE(c.cf);
    // Data goes to 100h and 200h because paths lie at offset 0, where int21 points DX by default.
    put_bytes("hello world", kScratch, 0x100);
    Regs w = int21(0x4000, c.ax, 11, 0x100);
    EXPECT_FALSE(w.cf);
    EXPECT_EQ(w.ax, 11);
    // Writing nothing cuts the file where the pointer stands.
    int21(0x4200, c.ax, 0, 5);
    // The pointer was just set to 5, so the 11 bytes shrink to the "hello" read back below.
    EXPECT_FALSE(int21(0x4000, c.ax, 0, 0x100).cf);
    EXPECT_FALSE(int21(0x3E00, c.ax).cf);

    Regs o = open_path("sub\\out.txt");
    ASSERT_FALSE(o.cf);
    Regs r = int21(0x3F00, o.ax, 100, 0x200);
    EXPECT_EQ(r.ax, 5);
    EXPECT_EQ(get_bytes(kScratch, 0x200, 5), "hello");
    // A file opened for reading takes no writes.
    Regs w2 = int21(0x4000, o.ax, 1, 0x100);
    EXPECT_TRUE(w2.cf);
    EXPECT_EQ(w2.ax, 5);
    int21(0x3E00, o.ax);

    put_bytes("SUB\\OUT.TXT");
    Regs a = int21(0x4300);
    EXPECT_FALSE(a.cf);
    // Bit 4 (10h) is the folder attribute: clear for the file, set for "Sub".
    EXPECT_EQ(a.cx & 0x10, 0);
    put_bytes("Sub");
    EXPECT_EQ(int21(0x4300).cx & 0x10, 0x10);

    put_bytes("SUB\\OUT.TXT");
    EXPECT_FALSE(int21(0x4100).cf);
    // The path is still in memory from the first delete, so this asks for the same file again and
    // must not find it.
    Regs gone = int21(0x4100);
    EXPECT_TRUE(gone.cf);
    EXPECT_EQ(gone.ax, 2);
    put_bytes("nofolder\\new.txt");
    Regs nowhere = int21(0x3C00);
    EXPECT_TRUE(nowhere.cf);
    EXPECT_EQ(nowhere.ax, 3);
  });
  // Checked on the host itself: the delete took its own file and left the other one in that
  // folder.
  EXPECT_TRUE(fs::exists(root_ / "Sub" / "Data.TXT"));
  EXPECT_FALSE(fs::exists(root_ / "Sub" / "Out.TXT"));
}

TEST_F(DosFiles, HandlesLeftOpenAreClosedAtTheEnd) {
  // Counted before the machine exists, so whatever it opens for itself must also be closed by the
  // final comparison.
  int before = open_descriptors();
  uint16_t psp = 0;
  machine::Machine m(config_);
  m.run([&] {
    for (int i = 0; i < 3; ++i) ASSERT_FALSE(open_path("Bank.txt").cf);
    EXPECT_GT(open_descriptors(), before);
    // Function 51h returns the segment of the PSP in BX; it is kept for a look at the table after
    // the program has ended.
    psp = int21(0x5100).bx;
    // The job file table of the PSP shows the open handles.
    EXPECT_EQ(get_bytes(psp, 0x18, 8), std::string("\x01\x01\x01\x00\x02\x05\x06\x07", 8));
    // Ends the program with its three files still open, so closing them is left to the machine.
    machine::Regs stop;
    stop.ax = 0x4C00;
    machine::int86(0x21, stop);
  });
  EXPECT_EQ(open_descriptors(), before);
  // Entry 5 of the table belonged to the first file opened; FFh marks it free again.
  EXPECT_EQ(machine::core_of(m).ram()[psp * 16 + 0x18 + 5], 0xFF);
}

TEST_F(DosFiles, CurrentDirectory) {
  run([&] {
    Regs g = int21(0x4700, 0, 0, 0, kScratch);  // DS:SI = the scratch area
    EXPECT_FALSE(g.cf);
    // MS-DOS returns the current folder without drive or leading backslash, so the root is
    // dropped. One byte more is compared to check the closing zero.
    std::string expected = dos_slashes(root_.relative_path().string());
    EXPECT_EQ(get_bytes(kScratch, 0, expected.size() + 1), expected + std::string(1, '\0'));
    EXPECT_EQ(int21(0x1900).al(), 2);  // C:

    put_bytes("sub");
    EXPECT_FALSE(int21(0x3B00).cf);
    // The name has no folder, so it opens only if the change to "sub" took effect, although the
    // folder is spelled "Sub" on the host.
    EXPECT_FALSE(open_path("data.txt").cf);
    put_bytes("nofolder");
    EXPECT_EQ(int21(0x3B00).ax, 3);
  });
}

}  // namespace

namespace {

TEST_F(DosFiles, DeviceNamesOpenDevices) {
  machine::Machine m(config_);
  m.run([&] {
    // A device name counts in either case, with an extension, and behind a folder or drive.
    for (const char* name : {"CON", "con.txt", "Sub\\Nul", "A:\\PRN", "aux"}) {
      SCOPED_TRACE(name);
      Regs r = open_path(name, 2);
      ASSERT_FALSE(r.cf);
      put_bytes("x", kScratch, 0x100);
      Regs w = int21(0x4000, r.ax, 1, 0x100);
      EXPECT_FALSE(w.cf);
      EXPECT_EQ(w.ax, 1);
      EXPECT_FALSE(int21(0x3E00, r.ax).cf);
    }
    // Reading nothing from the console takes no key.
    Regs none = int21(0x3F00, 0, 0, 0x100);
    EXPECT_FALSE(none.cf);
    EXPECT_EQ(none.ax, 0);
  });
  // Five devices took one byte each, but only CON and con.txt are the console, hence two
  // characters.
  EXPECT_EQ(m.console_log(), "xx");
  EXPECT_FALSE(fs::exists(root_ / "con.txt"));
}

}  // namespace
