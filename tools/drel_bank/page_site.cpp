/*
 * Hands three paths fixed at compile time to base::installed_path, which chooses between them.
 */
#include "tools/drel_bank/page_site.h"

#include "base/installed_path.h"

namespace drel_bank {

std::string default_page_site() {
  return base::installed_path(DREL_BUILD_SITE_DIR, DREL_SITE_DIR_FROM_BIN, DREL_INSTALLED_SITE_DIR);
}

}  // namespace drel_bank
