// Whole-file reading and writing for drel-bank; a written file appears complete or not at all.
#pragma once

#include <string>

namespace drel_bank {

// Reads the whole file; on failure returns false with the system's reason in error.
bool read_whole_file(const std::string& path, std::string& contents, std::string& error);

// Writes the file through the safe writer: a temporary file beside the target renamed over it, so
// that a reader never finds half a file and a failed write leaves the old one in place; a device
// or a FIFO (`-o /dev/stdout`) is written through, a folder refused.
bool write_file_atomically(const std::string& path, const std::string& contents,
                           std::string& error);

}  // namespace drel_bank
