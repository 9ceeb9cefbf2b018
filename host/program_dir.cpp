/*
 * Chooses the data folder from the executable's own path; the installed folder is the fallback
 * when that path cannot be read or has no folder beside it.
 */
#include "host/program_dir.h"

#include <filesystem>
#include <system_error>

namespace host {

std::string default_program_dir() {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return DREL_INSTALLED_DATA_DIR;
  // The closing slash keeps /x/build2/drel from matching a build folder /x/build.
  const std::string build_dir = std::string(DREL_BUILD_DIR) + "/";
  if (exe.string().compare(0, build_dir.size(), build_dir) == 0) return DREL_SOURCE_DATA_DIR;
  const fs::path beside = (exe.parent_path() / DREL_DATA_DIR_FROM_BIN).lexically_normal();
  if (fs::is_directory(beside, ec)) return beside.string();
  return DREL_INSTALLED_DATA_DIR;
}

}  // namespace host
