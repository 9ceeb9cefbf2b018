// A screen dump as the 640 x 400 picture the monitor shows, in a PNG file.
#pragma once

#include <string>

#include "machine/display_state.h"

namespace host {

bool write_dump_png(const machine::DisplaySnapshot& snapshot, const std::string& path, bool marks,
                    std::string& why);

}  // namespace host
