// A build without libpng (WebAssembly) writes no PNG files: --png is refused with a reason, and
// the run's status says so.
#include "host/headless/png_dump.h"

namespace host {

bool write_dump_png(const machine::DisplaySnapshot& /*snapshot*/, const std::string& /*path*/,
                    bool /*marks*/, std::string& why) {
  why = "this build of drel writes no PNG files (use the native drel for --png)";
  return false;
}

}  // namespace host
