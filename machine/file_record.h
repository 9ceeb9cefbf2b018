// What the program asked MS-DOS to do with files, as a debugger watching int 21h would note it:
// every open and create (the name as the program gave it, the host file it resolved to, the
// result), and every read, seek and close on a handle that an open gave. The host learns from it
// which files the program read, and where in them, without looking into the program's memory.
// It is bounded: the first kMaxOpens opens of a run and its latest kMaxAccesses accesses are
// kept, with the counts of all of them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace machine {

struct FileOpen {
  std::string dos_name;   // the name as the program gave it (Shift-JIS)
  std::string host_path;  // the host file it resolved to; as far as it resolved when it did not
                          // (the rest as given); empty for a device (CON, AUX, PRN, NUL)
  bool create = false;    // int 21h 3Ch; otherwise 3Dh
  uint8_t access = 0;     // of an open: 0 read, 1 write, 2 read and write
  bool device = false;
  int handle = -1;         // the handle it gave, or -1 when it failed
  uint16_t dos_error = 0;  // MS-DOS's error code when it failed (machine/dos_error.h)
  int host_errno = 0;      // the system's reason (an errno value), or 0 when it gave none

  bool opened() const { return handle >= 0; }
};

enum class FileOp : uint8_t { read, seek, close };

struct FileAccess {
  FileOp op = FileOp::read;
  uint16_t handle = 0;
  uint32_t open = 0;      // the open that gave the handle: its number in the run, from 0
  uint32_t position = 0;  // read: the file position before it; seek: the position it moved to;
                          // close: the position the file was left at
  uint32_t bytes = 0;     // read: the bytes it read
};

class FileRecord {
 public:
  static constexpr size_t kMaxOpens = 256;
  static constexpr size_t kMaxAccesses = 16384;

  // The run's opens in order (the first kMaxOpens of them), and how many there were.
  const std::vector<FileOpen>& opens() const { return opens_; }
  uint64_t open_count() const { return open_count_; }
  // The run's last open, kept or not; nullptr before the first.
  const FileOpen* last_open() const { return open_count_ ? &last_open_ : nullptr; }

  // How many accesses the run made; the next one gets this number.
  uint64_t access_count() const { return access_count_; }
  // The kept accesses numbered `first` and up, in order (the latest kMaxAccesses at most).
  std::vector<FileAccess> accesses_since(uint64_t first = 0) const;

  // Noted by the machine's MS-DOS: a new run, an open (whatever its result), an access on a
  // handle a file open gave.
  void clear();
  void note_open(FileOpen open);
  void note_access(FileOp op, uint16_t handle, uint32_t position, uint32_t bytes = 0);

 private:
  static constexpr size_t kHandles = 20;
  std::vector<FileOpen> opens_;
  FileOpen last_open_;
  uint64_t open_count_ = 0;
  std::array<uint32_t, kHandles> open_of_handle_{};
  std::vector<FileAccess> accesses_;  // a ring once full: the oldest is at access_count_ % size
  uint64_t access_count_ = 0;
};

}  // namespace machine
