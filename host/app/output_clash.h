// Before a run: an output (the dump, the pictures, the trace) that is the same file as an input
// the drill reads (the bank, the definition files) or as another output of the run would destroy
// it, and is refused before anything runs.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/frontend/options.h"

namespace host {

// One line (in the user's language, names shown visibly) naming both files, or empty when no
// output clashes. `host_args` are the program's arguments as given (for its /F), `ztdef` the
// value of ZTDEF the program gets (none: the program folder's definition files only), `dumps`
// the number of dumps the key script takes (for a --png pattern's numbers), `history` the
// learner's record the run appends to, if any.
std::string output_clash(const HostOptions& options, bool headless,
                         const std::vector<std::string>& host_args, const std::string& program_dir,
                         const std::optional<std::string>& ztdef, int dumps,
                         const std::optional<std::string>& history);

}  // namespace host
