// The one way drel adds to a file rather than replacing it (the learner's history): the bytes go
// in one write at the file's end under an exclusive lock, and are synced before it returns, so
// two drels appending at once keep every line whole and a line said to be written is on the
// disk. A write that fails part way is cut off again, so the file never ends in half a line.
// Like the safe writer it follows no symbolic link and writes nothing but a regular file.
#pragma once

#include <string>
#include <string_view>

namespace safe_file {

// Appends `bytes` to `path`, creating it (mode 0600) when missing. False with error set to
// "cannot write PATH: reason" when anything failed; the file then holds what it held before.
bool append_file(const std::string& path, std::string_view bytes, std::string& error);

// Makes a folder and its missing parents, the new ones with mode 0700. False with error set.
bool make_private_folders(const std::string& path, std::string& error);

}  // namespace safe_file
