// drel: host options, then one front end runs the program on the emulated machine.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "host/console_echo.h"
#include "host/environment_check.h"
#include "host/exit_status.h"
#include "host/headless.h"
#include "host/help_text.h"
#include "host/key_script.h"
#include "host/options.h"
#include "host/process_setup.h"
#include "host/program.h"
#include "host/program_dir.h"
#include "host/run_outputs.h"
#include "host/terminal/terminal_frontend.h"
#include "host/user_settings.h"
#include "host/window/run_window.h"
#include "machine/machine.h"

namespace {

int fail(const std::string& message, int status = host::kExitUsage) {
  std::fprintf(stderr, "drel: %s\n", message.c_str());
  return status;
}

// The front end the options ask for: automatic is headless with a key script, the terminal when
// drel runs in one, and none otherwise (with *error saying why).
std::optional<host::Frontend> resolve_frontend(const host::HostOptions& options,
                                               std::string* error) {
  if (options.frontend != host::Frontend::automatic) return options.frontend;
  if (options.keys) return host::Frontend::headless;
  if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) return host::Frontend::terminal;
  *error =
      "standard input and output are not a terminal: run drel in a terminal, or give "
      "--keys=SCRIPT to run it headless";
  return std::nullopt;
}

// The machine's configuration from the options and the host's environment; empty with *error
// when the program folder is not one or the environment does not fit.
std::optional<machine::MachineConfig> machine_config(const host::HostOptions& options,
                                                     std::string* error) {
  machine::MachineConfig config;
  config.program_dir = options.program_dir ? *options.program_dir : host::default_program_dir();
  std::error_code ec;
  if (!std::filesystem::is_directory(config.program_dir, ec)) {
    *error = "the program folder '" + config.program_dir + "' is not a folder (see --program-dir)";
    return std::nullopt;
  }
  config.current_dir = std::filesystem::current_path(ec).string();
  if (const char* ztdef = std::getenv("ZTDEF")) {
    config.environment.push_back(std::string("ZTDEF=") + ztdef);
  } else if (!host::environment_sets(options.env, "ZTDEF")) {
    host::UserSettings user =
        host::find_user_settings(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
    if (!user.warning.empty()) std::fprintf(stderr, "drel: %s\n", user.warning.c_str());
    if (user.ztdef) config.environment.push_back("ZTDEF=" + *user.ztdef);
  }
  for (const std::string& var : options.env) config.environment.push_back(var);
  // A string that MS-DOS would leave out of its environment is an error, never a silent drop.
  if (std::string why = host::environment_problem(config); !why.empty()) {
    *error = why;
    return std::nullopt;
  }
  config.fixed_clock = options.clock;
  return config;
}

host::RunResult run_frontend(host::Frontend frontend, machine::Machine& machine,
                             const host::HostOptions& options, host::KeyScript script,
                             safe_file::Output& dump) {
  // The program's main, started through the C runtime in host/program.cpp: the host's one way
  // past the machine's host-facing side.
  auto entry = [] { host::start_program(); };
  switch (frontend) {
    case host::Frontend::headless:
      return host::run_headless(machine, entry, options, std::move(script), dump);
    case host::Frontend::terminal:
      return host::run_terminal(machine, entry, options.program_args, options.graphics);
    case host::Frontend::window:
      return host::run_window(machine, entry, options);
    case host::Frontend::automatic:
      break;  // resolved to one of the others before the run
  }
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  if (!host::setup_process()) return host::kExitUsage;
  host::ParsedOptions parsed = host::parse_host_options(argc, argv);
  if (!parsed.error.empty()) return fail(parsed.error);
  const host::HostOptions& options = parsed.options;
  if (options.help) {
    std::fputs(host::kHelpText, stdout);
    return 0;
  }
  if (options.version) {
    std::fputs(host::kVersionText, stdout);
    return 0;
  }

  host::KeyScript script;
  if (options.keys) {
    script = host::parse_key_script(*options.keys);
    if (!script.error.empty()) return fail("--keys: " + script.error);
  }

  std::string error;
  const std::optional<host::Frontend> frontend = resolve_frontend(options, &error);
  if (!frontend) return fail(error);
  std::optional<machine::MachineConfig> config = machine_config(options, &error);
  if (!config) return fail(error);

  // MS-DOS keeps the command line in the PSP's command tail: the arguments joined by blanks.
  size_t tail = 0;
  for (size_t i = 0; i < options.program_args.size(); ++i) {
    tail += (i > 0 ? 1 : 0) + options.program_args[i].size();
  }
  if (tail > machine::kMaxCommandTail) {
    return fail("the program's command line is longer than MS-DOS's " +
                std::to_string(machine::kMaxCommandTail) + " characters");
  }

  machine::Machine machine(*config);
  // The dumps and the trace, opened before the program starts: a target that cannot be written
  // stops drel at once.
  host::RunOutputs outputs;
  if (!outputs.open(options, *frontend == host::Frontend::headless, error)) {
    return fail(error, host::kExitCannotWrite);
  }
  machine.set_trace(outputs.trace());

  const host::RunResult result =
      run_frontend(*frontend, machine, options, std::move(script), outputs.dump());
  if (!result.error.empty()) std::fprintf(stderr, "drel: %s\n", result.error.c_str());
  if (machine.run_end() == machine::RunEnd::no_keyboard) {
    // No front end could type: the machine ended the run instead of waiting for ever.
    std::fputs("drel: the program waits for a key and no keyboard is attached\n", stderr);
    return outputs.finish(host::kExitKeysRanOut, result.output_failed);
  }
  // The program's messages were on the emulated screen, which is gone now: keep them readable.
  if (result.status != 0 && !result.stopped_by_host) host::echo_console(machine.console_log());
  return outputs.finish(result.status, result.output_failed);
}
