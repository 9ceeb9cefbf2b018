/*
 * Passes the build's three candidate data folders to installed_path(), which chooses between them.
 */
#include "host/frontend/program_dir.h"

#include "base/installed_path.h"

namespace host {

std::string default_program_dir() {
  return base::installed_path(DREL_SOURCE_DATA_DIR, DREL_DATA_DIR_FROM_BIN,
                              DREL_INSTALLED_DATA_DIR);
}

}  // namespace host
