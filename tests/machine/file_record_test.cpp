// The machine's record of what the program asked MS-DOS to do with files: each open with the
// host file it resolved to and its result, each read with the position it read from.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#include "machine/machine.h"
#include "tests/machine/dos_calls.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using dos_test::int21;
using dos_test::open_path;
using dos_test::put_bytes;
using machine::FileAccess;
using machine::FileOp;
using machine::FileOpen;
using machine::FileRecord;

// Runs small programs that open, read, seek and close files through int 21h, then compares the
// machine's file record with what they did. The fixture lays out a temporary folder with known
// contents, and its run method builds a machine over that folder and hands back the record. Opens
// and accesses are separate lists tied together by index: an access names the open it belongs to.
// Both lists are bounded, while their counts go on past the bounds.
class FileRecordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_.write("BANK.TXT", "0123456789abcdef");
    folder_.write("prog/ZT.def", "B+\r\n");
    fs::create_directories(folder_.host_path("Sub"));
    // Drive A: leads to the program folder, while names without a drive start from the current
    // folder. That is why A:\zt.DEF resolves to prog/ZT.def and bank.txt to BANK.TXT beside it.
    config_.program_dir = folder_.host_path("prog");
    config_.current_dir = folder_.path().string();
  }

  // Runs `body` as the program; the record of the run it leaves.
  const FileRecord& run(const std::function<void()>& body) {
    // The fixture owns the machine and replaces it here, so a record reference from an earlier
    // call dangles once this method is called again.
    machine_ = std::make_unique<machine::Machine>(config_);
    machine_->run(body);
    return machine_->file_record();
  }

  std::string host(const std::string& relative) const {
    return (folder_.path() / relative).lexically_normal().string();
  }

  test_support::TempFolder folder_;
  machine::MachineConfig config_;
  std::unique_ptr<machine::Machine> machine_;
};

TEST_F(FileRecordTest, EveryOpenWithTheHostFileAndItsResult) {
  const FileRecord& record = run([] {
    const uint16_t h = open_path("bank.txt").ax;
    int21(0x3E00, h);
    open_path("missing.txt");
    open_path("nofolder\\x.txt");
    open_path("BANK.TXT\\x");
    open_path("Sub");
    open_path("A:\\zt.DEF", 2);
    put_bytes("new.txt");
    int21(0x3C00, 0, 0x20);
    open_path("NUL");
  });
  // ENOENT stands behind both DOS error 2 (file missing) and error 3 (folder missing), so the two
  // codes are checked separately.
  struct Expected {
    std::string dos_name, host_path;
    bool opened;
    uint16_t dos_error;
    int host_errno;
  } expected[] = {
      {"bank.txt", host("BANK.TXT"), true, 0, 0},
      {"missing.txt", host("missing.txt"), false, 2, ENOENT},
      {"nofolder\\x.txt", host("nofolder/x.txt"), false, 3, ENOENT},
      {"BANK.TXT\\x", host("BANK.TXT/x"), false, 3, ENOTDIR},
      {"Sub", host("Sub"), false, 5, EISDIR},
      {"A:\\zt.DEF", host("prog/ZT.def"), true, 0, 0},
      {"new.txt", host("new.txt"), true, 0, 0},
      {"NUL", "", true, 0, 0},
  };
  ASSERT_EQ(record.opens().size(), std::size(expected));
  EXPECT_EQ(record.open_count(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    const FileOpen& o = record.opens()[i];
    const Expected& e = expected[i];
    SCOPED_TRACE(e.dos_name);
    EXPECT_EQ(o.dos_name, e.dos_name);
    EXPECT_EQ(o.host_path, e.host_path);
    EXPECT_EQ(o.opened(), e.opened);
    EXPECT_EQ(o.dos_error, e.dos_error);
    EXPECT_EQ(o.host_errno, e.host_errno);
  }
  // Handles 0 to 4 belong to the standard devices, so the first file gets 5.
  EXPECT_EQ(record.opens()[0].handle, 5);
  EXPECT_EQ(record.opens()[5].access, 2);
  EXPECT_TRUE(record.opens()[6].create);
  EXPECT_TRUE(record.opens()[7].device);
  ASSERT_NE(record.last_open(), nullptr);
  EXPECT_EQ(record.last_open()->dos_name, "NUL");
}

TEST_F(FileRecordTest, ReadsSeeksAndClosesWithTheirPositions) {
  const FileRecord& record = run([] {
    const uint16_t config = open_path("A:\\ZT.def").ax;
    const uint16_t bank = open_path("bank.txt").ax;
    int21(0x3F00, bank, 4, 0x100);
    int21(0x4200, bank, 0, 10);
    int21(0x3F00, bank, 100, 0x100);  // 6 bytes are left
    int21(0x3F00, config, 2, 0x100);
    int21(0x3F00, 0, 0, 0x100);  // the console is no file
    // CX:DX holds FFFFFFFCh, a signed offset of -4 from the current position. The short read ended
    // at 10 + 6 = 16, so this seek arrives at 12.
    int21(0x4201, bank, 0xFFFF, 0xFFFC);
    int21(0x3E00, bank);
  });
  // The fields are operation, handle, index of the open, position and bytes. A read is listed with
  // the position it started from and the bytes it really got, 6 and not the 100 asked for; a seek
  // is listed with the position it reached.
  const FileAccess expected[] = {
      {FileOp::read, 6, 1, 0, 4}, {FileOp::seek, 6, 1, 10, 0}, {FileOp::read, 6, 1, 10, 6},
      {FileOp::read, 5, 0, 0, 2}, {FileOp::seek, 6, 1, 12, 0}, {FileOp::close, 6, 1, 12, 0},
  };
  const std::vector<FileAccess> got = record.accesses_since();
  ASSERT_EQ(got.size(), std::size(expected));
  EXPECT_EQ(record.access_count(), std::size(expected));
  for (size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got[i].op, expected[i].op);
    EXPECT_EQ(got[i].handle, expected[i].handle);
    EXPECT_EQ(got[i].open, expected[i].open);
    EXPECT_EQ(got[i].position, expected[i].position);
    EXPECT_EQ(got[i].bytes, expected[i].bytes);
  }
  EXPECT_EQ(record.accesses_since(4).size(), 2u);
  EXPECT_TRUE(record.accesses_since(99).empty());
}

TEST_F(FileRecordTest, StaysBoundedAndKeepsTheLatest) {
  constexpr size_t kReads = FileRecord::kMaxAccesses + 10;
  constexpr size_t kOpens = FileRecord::kMaxOpens + 5;
  const FileRecord& record = run([] {
    const uint16_t bank = open_path("bank.txt").ax;
    for (size_t i = 0; i < kReads; ++i) {
      // The modulo keeps the position inside the 16-byte file, so each read has a byte to get.
      int21(0x4200, bank, 0, static_cast<uint16_t>(i % 16));
      int21(0x3F00, bank, 1, 0x100);
    }
    int21(0x3E00, bank);
    for (size_t i = 1; i < kOpens; ++i) open_path("missing.txt");
    open_path("A:\\ZT.def");
  });
  EXPECT_EQ(record.access_count(), 2 * kReads + 1);
  const std::vector<FileAccess> kept = record.accesses_since();
  ASSERT_EQ(kept.size(), FileRecord::kMaxAccesses);
  EXPECT_EQ(kept.back().op, FileOp::close);
  // The reads before the close: the last one at position (kReads - 1) % 16.
  EXPECT_EQ(kept[kept.size() - 2].op, FileOp::read);
  EXPECT_EQ(kept[kept.size() - 2].position, (kReads - 1) % 16);
  // The argument is a number in the whole run, not an index into the kept entries. Of 2 * kReads +
  // 1 accesses, skipping 2 * kReads - 1 leaves the last read and the close.
  EXPECT_EQ(record.accesses_since(2 * kReads - 1).size(), 2u);
  EXPECT_EQ(record.open_count(), kOpens + 1);
  EXPECT_EQ(record.opens().size(), FileRecord::kMaxOpens);
  // Unlike the accesses, whose oldest entries are dropped, the opens still begin with the first
  // one after the list is full; last_open must give the newest all the same.
  EXPECT_EQ(record.opens().front().dos_name, "bank.txt");
  EXPECT_EQ(record.last_open()->dos_name, "A:\\ZT.def");
  EXPECT_TRUE(record.last_open()->opened());
}

TEST_F(FileRecordTest, ANewRunStartsANewRecord) {
  run([] { open_path("bank.txt"); });
  // Runs the same machine again instead of calling the fixture's run, which would build a new one
  // and prove nothing about clearing the record.
  machine_->run([] {});
  EXPECT_EQ(machine_->file_record().open_count(), 0u);
  EXPECT_EQ(machine_->file_record().last_open(), nullptr);
  EXPECT_EQ(machine_->file_record().access_count(), 0u);
}

}  // namespace
