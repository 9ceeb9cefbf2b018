// Where drive A: is by default: the source tree's data/ when drel runs from its build tree,
// otherwise the data folder of the installation that holds this drel, found from the
// executable's own place (bin/../share/drel), so an install to any prefix runs from anywhere.
#pragma once

#include <string>

namespace host {

std::string default_program_dir();

}  // namespace host
