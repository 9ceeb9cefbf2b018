#include "file_io.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "host/safe_file.h"

namespace drel_bank {

bool read_whole_file(const std::string& path, std::string& contents, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = std::strerror(errno);
    return false;
  }
  std::ostringstream buffer;
  buffer << in.rdbuf();
  if (in.bad()) {
    error = std::strerror(errno);
    return false;
  }
  contents = buffer.str();
  return true;
}

bool write_file_atomically(const std::string& path, const std::string& contents,
                           std::string& error) {
  if (safe_file::write_file(path, contents, safe_file::Special::write_through, error)) return true;
  // The caller names the file; the reason alone is wanted here.
  const std::string prefix = "cannot write " + path + ": ";
  if (error.compare(0, prefix.size(), prefix) == 0) error.erase(0, prefix.size());
  return false;
}

}  // namespace drel_bank
