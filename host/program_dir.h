// Where drive A: is by default: the installed data folder, or the source tree's data/ when drel
// runs from its build tree.
#pragma once

#include <string>

namespace host {

std::string default_program_dir();

}  // namespace host
