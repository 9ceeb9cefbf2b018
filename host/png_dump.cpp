#include "host/png_dump.h"

namespace host {

bool write_dump_png(const machine::DisplaySnapshot&, const std::string&, std::string& why) {
  why = "PNG output is not part of this build yet";
  return false;
}

}  // namespace host
