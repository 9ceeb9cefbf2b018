#include "host/program_dir.h"

#include <filesystem>
#include <system_error>

namespace host {

std::string default_program_dir() {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  std::string build_dir = DREL_BUILD_DIR;
  if (!ec && exe.string().compare(0, build_dir.size(), build_dir) == 0) {
    return DREL_SOURCE_DATA_DIR;
  }
  return DREL_INSTALLED_DATA_DIR;
}

}  // namespace host
