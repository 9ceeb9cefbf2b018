#include "tools/drel_bank/page_site.h"

#include <filesystem>
#include <system_error>

namespace drel_bank {

std::string default_page_site() {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return DREL_INSTALLED_SITE_DIR;
  const std::string build_dir = std::string(DREL_BUILD_DIR) + "/";
  if (exe.string().compare(0, build_dir.size(), build_dir) == 0) return DREL_BUILD_SITE_DIR;
  const fs::path beside = (exe.parent_path() / DREL_SITE_DIR_FROM_BIN).lexically_normal();
  if (fs::exists(beside, ec)) return beside.string();
  return DREL_INSTALLED_SITE_DIR;
}

}  // namespace drel_bank
