// Where a program's installed files are: run from its build tree, drel and drel-bank use the
// build's and the source tree's files; installed, they find them from the executable's own place
// (bin/../share/drel, bin/../share/locale, bin/../lib/drel), so an install to any prefix runs
// from anywhere.
#pragma once

#include <string>

namespace base {

// `in_build_tree` when the running program is inside its build tree; otherwise `from_bin`,
// relative to the executable's folder, when that exists; otherwise `installed`.
std::string installed_path(const std::string& in_build_tree, const std::string& from_bin,
                           const std::string& installed);

}  // namespace base
