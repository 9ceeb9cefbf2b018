/*
 * Builds the machine's configuration in steps: program folder, current folder, environment, then
 * clock. The environment is checked only once all its strings are in, since whether one fits
 * depends on the others. The command line's length is checked by a separate function that needs no
 * configuration.
 */
#include "host/machine_setup.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "host/environment_check.h"
#include "host/program_dir.h"
#include "host/user_settings.h"

namespace host {

std::optional<machine::MachineConfig> machine_config(const HostOptions& options,
                                                     std::string* error) {
  machine::MachineConfig config;
  config.program_dir = options.program_dir ? *options.program_dir : default_program_dir();
  std::error_code ec;
  // The error_code form does not throw; a path that is missing or cannot be examined counts as no
  // folder.
  if (!std::filesystem::is_directory(config.program_dir, ec)) {
    *error = "the program folder '" + config.program_dir + "' is not a folder (see --program-dir)";
    return std::nullopt;
  }
  // On failure this gives an empty path rather than an exception, and the setup goes on.
  config.current_dir = std::filesystem::current_path(ec).string();
  // The host's own ZTDEF comes first, even when set to nothing. The user's settings folder is
  // searched only if neither the host nor --env sets the variable.
  if (const char* ztdef = std::getenv("ZTDEF")) {
    config.environment.push_back(std::string("ZTDEF=") + ztdef);
  } else if (!environment_sets(options.env, "ZTDEF")) {
    UserSettings user = find_user_settings(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
    if (!user.warning.empty()) std::fprintf(stderr, "drel: %s\n", user.warning.c_str());
    if (user.ztdef) config.environment.push_back("ZTDEF=" + *user.ztdef);
  }
  for (const std::string& var : options.env) config.environment.push_back(var);
  // A string that MS-DOS would leave out of its environment is an error, never a silent drop.
  if (std::string why = environment_problem(config); !why.empty()) {
    *error = why;
    return std::nullopt;
  }
  config.fixed_clock = options.clock;
  return config;
}

// Counts bytes plus one blank between arguments: "/Q1" and "/D" make 3 + 1 + 2 = 6. A tail of
// exactly the limit fits.
std::string command_tail_problem(const std::vector<std::string>& program_args) {
  size_t tail = 0;
  for (size_t i = 0; i < program_args.size(); ++i) {
    tail += (i > 0 ? 1 : 0) + program_args[i].size();
  }
  if (tail <= machine::kMaxCommandTail) return "";
  return "the program's command line is longer than MS-DOS's " +
         std::to_string(machine::kMaxCommandTail) + " characters";
}

}  // namespace host
