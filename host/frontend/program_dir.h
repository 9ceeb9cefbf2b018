// drel's drive A: by default: data/ of the source tree when drel runs from its build tree,
// installed bin/../share/drel (base/installed_path.h).
#pragma once

#include <string>

namespace host {

std::string default_program_dir();

}  // namespace host
