// The MS-DOS environment the host options ask for, checked before the program starts: a string
// that MS-DOS would leave out is an error of the command line, never a silent drop.
#pragma once

#include <string>

#include "machine/config.h"

namespace host {

// Empty when every string of config.environment fits; otherwise the message that names the first
// one that does not.
std::string environment_problem(const machine::MachineConfig& config);

}  // namespace host
