// The handles of the running program: 20 of them, as MS-DOS's job file table holds. 0-2 are the
// console (standard input, output and error), 3 and 4 the auxiliary and printer devices (which
// take every byte and give none); files opened by the program get 5 and up.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>

#include "machine/dos_error.h"

namespace machine {

class FileTable {
 public:
  static constexpr int kHandles = 20;

  enum class Kind : uint8_t { free, console, null_device, file };

  FileTable() = default;
  ~FileTable();
  FileTable(const FileTable&) = delete;
  FileTable& operator=(const FileTable&) = delete;

  // The five standard handles, the rest free (files still open are closed first).
  void reset();
  void close_all();

  // Results are MS-DOS error codes (kNoError = success).
  // access: 0 read, 1 write, 2 read and write.
  DosError open(const std::filesystem::path& host, uint8_t access, uint16_t& handle);
  DosError create(const std::filesystem::path& host, uint16_t& handle);
  // A device opened by its name (CON, AUX, PRN, NUL): console or null_device.
  DosError open_device(Kind kind, uint16_t& handle);
  DosError close(uint16_t handle);
  Kind kind(uint16_t handle) const;
  // For files only: reads or writes up to n bytes; `done` is the count.
  DosError read(uint16_t handle, uint8_t* data, size_t n, size_t& done);
  DosError write(uint16_t handle, const uint8_t* data, size_t n, size_t& done);
  // Writing 0 bytes cuts the file at the current position, as MS-DOS does.
  DosError truncate(uint16_t handle);
  // whence: 0 start, 1 current, 2 end. A device stays at 0.
  DosError seek(uint16_t handle, uint8_t whence, int32_t offset, uint32_t& position);
  // A file's position (0 for a device or a free handle).
  uint32_t position(uint16_t handle) const;
  // The system's reason (errno) for the last open or create that failed, 0 when it failed on
  // MS-DOS's own rules (no free handle, a bad access code, a name that is no regular file).
  int last_errno() const { return last_errno_; }

  // The job file table as the PSP shows it: FFh for a free handle, else a system file number.
  uint8_t table_byte(uint16_t handle) const;

 private:
  struct Entry {
    Kind kind = Kind::free;
    int fd = -1;
    bool readable = false;
    bool writable = false;
  };
  DosError take_free(uint16_t& handle) const;
  // MS-DOS's error for a system error, which it keeps as last_errno().
  DosError failed(int host_errno);
  const Entry* file(uint16_t handle) const;
  std::array<Entry, kHandles> entries_{};
  int last_errno_ = 0;
};

}  // namespace machine
