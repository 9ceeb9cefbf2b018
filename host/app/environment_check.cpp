/*
 * Asks the machine which strings of a finished configuration would not fit in the MS-DOS
 * environment and turns the first into a message for the user. It has to run after the last string
 * has been added, as machine_config does.
 */
#include "host/app/environment_check.h"

#include <vector>

#include "host/frontend/messages.h"

namespace host {

std::string environment_problem(const machine::MachineConfig& config) {
  const std::vector<std::string> left_out = machine::environment_left_out(config);
  if (left_out.empty()) return "";
  const std::string& s = left_out.front();
  // Only the name is shown, not the value, while the size counts name, '=' and value: TZ=UTC is
  // reported as TZ (6 bytes). A string without '=' is shown whole, since find then gives npos.
  return format_message(
      tr("the MS-DOS environment holds %d bytes with the program's path: %s (%d bytes) does not "
         "fit (see --env)"),
      static_cast<int>(machine::kMaxEnvironment), s.substr(0, s.find('=')).c_str(),
      static_cast<int>(s.size()));
}

}  // namespace host
