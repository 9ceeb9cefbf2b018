// A zip archive made in memory with libzip, so that its bytes reach the disk through the one safe
// writer like every other file drel-bank writes (libzip's own file output would write its own
// temporary file beside the target).
#pragma once

#include <ctime>
#include <string>
#include <vector>

namespace drel_bank {

struct ZipEntry {
  std::string name;   // '/'-separated, relative, UTF-8
  std::string bytes;  // the file's contents
};

// The archive of `entries` in their order, each compressed with deflate and dated `mtime`; on
// failure returns false with libzip's reason in error.
bool make_zip(const std::vector<ZipEntry>& entries, std::time_t mtime, std::string& archive,
              std::string& error);

// The entries of an archive (names and contents), for tests and checks; false with libzip's
// reason in error when it is no zip.
bool read_zip(const std::string& archive, std::vector<ZipEntry>& entries, std::string& error);

}  // namespace drel_bank
