// Whole-file reading and writing for drel-bank; a written file appears complete or not at all.
#pragma once

#include <cstddef>
#include <string>

#include "tools/drel_bank/diagnostic.h"

namespace drel_bank {

// The most that is read of a file: a bank of 32767 lines of 42 bytes, written as a source in
// UTF-8 (up to three bytes for two), with room to spare.
inline constexpr size_t max_read_bytes = 8u << 20;

// Reads the whole of a regular file of at most max_read_bytes; on failure returns false with
// the reason in error (the system's, or that the file is no regular file or too large).
bool read_whole_file(const std::string& path, std::string& contents, Text& error);

// Writes the file through the safe writer: a temporary file beside the target renamed over it, so
// that a reader never finds half a file and a failed write leaves the old one in place; a device
// or a FIFO (`-o /dev/stdout`) is written through, a folder refused.
bool write_file_atomically(const std::string& path, const std::string& contents,
                           std::string& error);

}  // namespace drel_bank
