// Where a bank the drill refused is faulty, for the host's standard error after the drill's own
// messages: the first fault as `drel-bank check` reports it, and the command that lists them all.
#pragma once

#include <string>
#include <vector>

namespace host {

// The host path of the bank the drill reads with these arguments (its /F or -F, the leftmost
// given; else Drel.txt in the program folder): a path on drive A: is in the program folder,
// one on C: or without a drive a host path as it stands.
std::string bank_host_path(const std::vector<std::string>& program_args,
                           const std::string& program_dir);

// The file `name` in `folder` as MS-DOS finds it there: its own spelling when one with another
// case exists (MS-DOS matches names without regard to case); else folder/name.
std::string in_folder(const std::string& folder, const std::string& name);

// One line (without "drel: " and the line end) naming the first error that drel-bank's rules
// find in the bank at `path`; empty when it cannot be read or they find none. Control
// characters of the bank or the path show as '?'.
std::string bank_fault_line(const std::string& path);

}  // namespace host
