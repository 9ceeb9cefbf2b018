/*
 * Turns the first string that machine::environment_left_out reports into one message, and gives an
 * empty message when nothing is left out.
 */
#include "host/environment_check.h"

#include <vector>

namespace host {

std::string environment_problem(const machine::MachineConfig& config) {
  const std::vector<std::string> left_out = machine::environment_left_out(config);
  if (left_out.empty()) return "";
  const std::string& s = left_out.front();
  // For FOO=bar the message names FOO and counts 7 bytes, the size of the whole string.
  return "the MS-DOS environment holds " + std::to_string(machine::kMaxEnvironment) +
         " bytes with the program's path: " + s.substr(0, s.find('=')) + " (" +
         std::to_string(s.size()) + " bytes) does not fit (see --env)";
}

}  // namespace host
