/*
 * Builds what the emulated machine starts from: its configuration, and the program's arguments as
 * MS-DOS will hold them. Both paths convert through to_dos_text, then check that the result fits,
 * and give nullopt with *error at the first problem. drel_main calls machine_config first because
 * the bank's path depends on program_dir, and dos_program_args only once a review paper has
 * replaced the bank arguments. The progress listing uses machine_config too, so an environment
 * that does not fit stops it as well.
 */
#include "host/app/machine_setup.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "host/app/dos_text.h"
#include "host/app/environment_check.h"
#include "host/app/user_settings.h"
#include "host/frontend/messages.h"
#include "host/frontend/program_dir.h"

namespace host {

std::optional<machine::MachineConfig> machine_config(const HostOptions& options,
                                                     std::string* error) {
  machine::MachineConfig config;
  config.program_dir = options.program_dir ? *options.program_dir : default_program_dir();
  std::error_code ec;
  // The error_code overloads do not throw: a folder that is missing or cannot be examined counts
  // as no folder, and a current folder that cannot be found leaves current_dir empty.
  if (!std::filesystem::is_directory(config.program_dir, ec)) {
    *error = format_message(tr("the program folder '%s' is not a folder (see --program-dir)"),
                            config.program_dir.c_str());
    return std::nullopt;
  }
  config.current_dir = std::filesystem::current_path(ec).string();
  // Values in the program's Shift-JIS, so that a folder with a Japanese name works.
  std::vector<std::string> vars;
  // The host's ZTDEF goes in ahead of any from --env, and the settings folder is looked up only
  // when neither is there. ztdef_value in drel_main follows the same order for the clash check, so
  // the two must change together. A ZTDEF that is set but empty still counts as set.
  if (const char* ztdef = std::getenv("ZTDEF")) {
    vars.push_back(std::string("ZTDEF=") + ztdef);
  } else if (!environment_sets(options.env, "ZTDEF")) {
    UserSettings user = find_user_settings(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
    if (!user.warning.empty()) print_message(user.warning);
    std::string dos, why;
    // A settings folder that MS-DOS cannot name is left unused, as the ones above.
    if (user.ztdef && to_dos_text("ZTDEF=" + *user.ztdef, tr("the variable"), dos, why)) {
      // Added directly and not through `vars`: it is already in Shift-JIS, and the loop below
      // would convert it a second time.
      config.environment.push_back(dos);
    } else if (user.ztdef) {
      // Only a notice: the run goes on without ZTDEF, whereas the same failure in a host or --env
      // variable ends it below.
      print_message(why);
    }
  }
  vars.insert(vars.end(), options.env.begin(), options.env.end());
  for (const std::string& var : vars) {
    std::string dos;
    if (!to_dos_text(var, tr("the variable"), dos, *error)) return std::nullopt;
    config.environment.push_back(dos);
  }
  // A string that MS-DOS would leave out of its environment is an error, never a silent drop.
  if (std::string why = environment_problem(config); !why.empty()) {
    *error = why;
    return std::nullopt;
  }
  config.fixed_clock = options.clock;
  return config;
}

// Counts bytes, so it expects arguments already in Shift-JIS; a kanji that takes three bytes in
// UTF-8 takes two there. One blank is counted between arguments and none before the first: /Q1 and
// /G make 3 + 1 + 2 = 6. A tail of exactly kMaxCommandTail still fits.
std::string command_tail_problem(const std::vector<std::string>& program_args) {
  size_t tail = 0;
  for (size_t i = 0; i < program_args.size(); ++i) {
    tail += (i > 0 ? 1 : 0) + program_args[i].size();
  }
  if (tail <= machine::kMaxCommandTail) return "";
  return format_message(tr("the program's command line is longer than MS-DOS's %d characters"),
                        static_cast<int>(machine::kMaxCommandTail));
}

std::optional<std::vector<std::string>> dos_program_args(
    const std::vector<std::string>& program_args, std::string* error) {
  std::vector<std::string> dos_args;
  for (const std::string& arg : program_args) {
    std::string dos;
    if (!to_dos_text(arg, tr("the argument"), dos, *error)) return std::nullopt;
    dos_args.push_back(dos);
  }
  // Measured after the conversion, because the limit applies to the converted bytes.
  if (std::string why = command_tail_problem(dos_args); !why.empty()) {
    *error = why;
    return std::nullopt;
  }
  return dos_args;
}

}  // namespace host
