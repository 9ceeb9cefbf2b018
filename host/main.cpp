// drel: host options, then one front end runs the program on the emulated machine.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "host/bank_fault.h"
#include "host/console_echo.h"
#include "host/dos_text.h"
#include "host/exit_status.h"
#include "host/headless.h"
#include "host/help_text.h"
#include "host/key_script.h"
#include "host/messages.h"
#include "host/options.h"
#include "host/program.h"
#include "host/program_dir.h"
#include "host/terminal/terminal_frontend.h"
#include "host/window/run_window.h"
#include "machine/machine.h"

namespace {

using host::tr;

// The drill's status after a bank it refused.
constexpr int kBankFault = 1;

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
      tr("standard input and output are not a terminal: run drel in a terminal, or give "
         "--keys=SCRIPT to run it headless");
  return std::nullopt;
}

// The machine's configuration from the options and the host's environment; empty with *error
// when the program folder is not one.
std::optional<machine::MachineConfig> machine_config(const host::HostOptions& options,
                                                     std::string* error) {
  machine::MachineConfig config;
  config.program_dir = options.program_dir ? *options.program_dir : host::default_program_dir();
  std::error_code ec;
  if (!std::filesystem::is_directory(config.program_dir, ec)) {
    *error = host::format_message(tr("the program folder '%s' is not a folder (see --program-dir)"),
                                  config.program_dir.c_str());
    return std::nullopt;
  }
  config.current_dir = std::filesystem::current_path(ec).string();
  // Values in the program's Shift-JIS, so that a folder with a Japanese name works.
  std::vector<std::string> vars;
  if (const char* ztdef = std::getenv("ZTDEF")) vars.push_back(std::string("ZTDEF=") + ztdef);
  vars.insert(vars.end(), options.env.begin(), options.env.end());
  for (const std::string& var : vars) {
    std::string dos;
    if (!host::to_dos_text(var, tr("the variable"), dos, *error)) return std::nullopt;
    config.environment.push_back(dos);
  }
  config.fixed_clock = options.clock;
  return config;
}

host::RunResult run_frontend(host::Frontend frontend, machine::Machine& machine,
                             const host::HostOptions& options, host::KeyScript script) {
  // The program's main, started through the C runtime in host/program.cpp: the host's one way
  // past the machine's host-facing side.
  auto entry = [] { host::start_program(); };
  switch (frontend) {
    case host::Frontend::headless:
      return host::run_headless(machine, entry, options, std::move(script));
    case host::Frontend::terminal:
      return host::run_terminal(machine, entry, options.program_args);
    case host::Frontend::window:
      return host::run_window(machine, entry, options);
    case host::Frontend::automatic:
      break;  // resolved to one of the others before the run
  }
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  host::init_messages();
  host::ParsedOptions parsed = host::parse_host_options(argc, argv);
  if (!parsed.error.empty()) return fail(parsed.error);
  const host::HostOptions& options = parsed.options;
  if (options.help) {
    std::fputs(tr(host::kHelpText), stdout);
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
  error = host::unused_option(options, *frontend);
  if (!error.empty()) return fail(error);
  std::optional<machine::MachineConfig> config = machine_config(options, &error);
  if (!config) return fail(error);

  // MS-DOS keeps the command line in the PSP's command tail: the arguments in Shift-JIS, joined
  // by blanks.
  const std::vector<std::string> host_args = options.program_args;
  std::vector<std::string> program_args;
  for (const std::string& arg : host_args) {
    std::string dos;
    if (!host::to_dos_text(arg, tr("the argument"), dos, error)) return fail(error);
    program_args.push_back(dos);
  }
  parsed.options.program_args = std::move(program_args);
  size_t tail = 0;
  for (size_t i = 0; i < options.program_args.size(); ++i) {
    tail += (i > 0 ? 1 : 0) + options.program_args[i].size();
  }
  if (tail > machine::kMaxCommandTail) {
    return fail(
        host::format_message(tr("the program's command line is longer than MS-DOS's %d characters"),
                             static_cast<int>(machine::kMaxCommandTail)));
  }

  machine::Machine machine(*config);
  std::ofstream trace;
  if (options.trace) {
    trace.open(*options.trace, std::ios::out | std::ios::trunc);
    if (!trace) {
      return fail(
          host::format_message(tr("cannot write the trace file '%s'"), options.trace->c_str()));
    }
    machine.set_trace(&trace);
  }

  const host::RunResult result = run_frontend(*frontend, machine, options, std::move(script));
  if (!result.error.empty()) std::fprintf(stderr, "drel: %s\n", result.error.c_str());
  if (machine.run_end() == machine::RunEnd::no_keyboard) {
    // No front end could type: the machine ended the run instead of waiting for ever.
    std::fprintf(stderr, "drel: %s\n",
                 tr("the program waits for a key and no keyboard is attached"));
    return host::kExitKeysRanOut;
  }
  if (trace.is_open()) trace.flush();
  // The program's messages were on the emulated screen, which is gone now: keep them readable.
  if (result.status != 0 && !result.stopped_by_host) host::echo_console(machine.console_log());
  // After a faulty bank's messages: where drel-bank finds its first fault.
  if (result.status == kBankFault && !result.stopped_by_host) {
    const std::string fault =
        host::bank_fault_line(host::bank_host_path(host_args, config->program_dir));
    if (!fault.empty()) std::fprintf(stderr, "drel: %s\n", fault.c_str());
  }
  return result.status;
}
