// The emulated machine's settings from drel's options and the host's environment, checked before
// the program starts: a program folder that is none, an environment string or a command line that
// MS-DOS would not keep is an error of the command line, never a silent change.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/options.h"
#include "machine/config.h"

namespace host {

// The machine's configuration from the options and the host's environment; empty with *error
// when the program folder is not one or the environment does not fit.
std::optional<machine::MachineConfig> machine_config(const HostOptions& options,
                                                     std::string* error);

// Empty when the program's arguments fit in MS-DOS's command tail (joined by blanks, as the PSP
// keeps them); otherwise the message that says they do not.
std::string command_tail_problem(const std::vector<std::string>& program_args);

}  // namespace host
