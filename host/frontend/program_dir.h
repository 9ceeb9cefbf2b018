// Where drel's installed files are: drive A: by default, and the window front end's module.
// Run from its build tree, drel uses the build's and the source tree's files; installed, it
// finds them from the executable's own place (bin/../share/drel, bin/../lib/drel), so an
// install to any prefix runs from anywhere.
#pragma once

#include <string>

namespace host {

std::string default_program_dir();

// `in_build_tree` when drel runs from its build tree; otherwise `from_bin`, relative to the
// executable's folder, when that exists; otherwise `installed`.
std::string installed_path(const std::string& in_build_tree, const std::string& from_bin,
                           const std::string& installed);

}  // namespace host
