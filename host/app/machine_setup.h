// The emulated machine's settings from drel's options and the host's environment, checked before
// the program starts: a program folder that is none, an environment string or a command line that
// MS-DOS would not keep is an error of the command line, never a silent change.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/frontend/options.h"
#include "machine/config.h"

namespace host {

// The machine's configuration from the options and the host's environment, the environment's
// values in Shift-JIS; empty with *error when the program folder is not one or the environment
// does not fit or holds a character that Shift-JIS cannot write.
std::optional<machine::MachineConfig> machine_config(const HostOptions& options,
                                                     std::string* error);

// Empty when the program's arguments fit in MS-DOS's command tail (joined by blanks, as the PSP
// keeps them); otherwise the message that says they do not.
std::string command_tail_problem(const std::vector<std::string>& program_args);

// The program's arguments as MS-DOS's command tail holds them: converted from the host's UTF-8
// into Shift-JIS (host/dos_text.h). Empty with *error when one holds a character that Shift-JIS
// cannot write, or when together they do not fit.
std::optional<std::vector<std::string>> dos_program_args(
    const std::vector<std::string>& program_args, std::string* error);

}  // namespace host
