/*
 * Finds where the running executable lies through /proc/self/exe and picks one of three paths from
 * that, settling for the installed one when the link cannot be read.
 */
#include "base/installed_path.h"

#include <filesystem>
#include <system_error>

namespace base {

std::string installed_path(const std::string& in_build_tree, const std::string& from_bin,
                           const std::string& installed) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return installed;
  // The slash keeps /src/build2 from passing as inside /src/build.
  const std::string build_dir = std::string(DREL_BUILD_DIR) + "/";
  if (exe.string().compare(0, build_dir.size(), build_dir) == 0) return in_build_tree;
  const fs::path beside = (exe.parent_path() / from_bin).lexically_normal();
  if (fs::exists(beside, ec)) return beside.string();
  return installed;
}

}  // namespace base
