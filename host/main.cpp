// drel: host options, then one front end runs the program on the emulated machine.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>

#include "crt/startup.h"
#include "host/console_echo.h"
#include "host/headless.h"
#include "host/help_text.h"
#include "host/key_script.h"
#include "host/options.h"
#include "host/program.h"
#include "host/program_dir.h"
#include "host/terminal/terminal_frontend.h"
#include "host/user_settings.h"
#include "host/window/run_window.h"
#include "machine/machine.h"

namespace {

int fail(const std::string& message, int status = 2) {
  std::fprintf(stderr, "drel: %s\n", message.c_str());
  return status;
}

}  // namespace

int main(int argc, char** argv) {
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

  host::Frontend frontend = options.frontend;
  if (frontend == host::Frontend::automatic) {
    if (options.keys) {
      frontend = host::Frontend::headless;
    } else if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) {
      frontend = host::Frontend::terminal;
    } else {
      return fail(
          "standard input and output are not a terminal: run drel in a terminal, or give "
          "--keys=SCRIPT to run it headless");
    }
  }

  machine::MachineConfig config;
  config.program_dir = options.program_dir ? *options.program_dir : host::default_program_dir();
  std::error_code ec;
  if (!std::filesystem::is_directory(config.program_dir, ec)) {
    return fail("the program folder '" + config.program_dir +
                "' is not a folder (see --program-dir)");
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
  config.fixed_clock = options.clock;

  // MS-DOS keeps the command line in the PSP's 127-byte command tail.
  size_t tail = 0;
  for (const std::string& arg : options.program_args) tail += 1 + arg.size();
  if (tail > 126) return fail("the program's command line is longer than MS-DOS's 126 characters");

  machine::Machine machine(config);
  std::ofstream trace;
  if (options.trace) {
    trace.open(*options.trace, std::ios::out | std::ios::trunc);
    if (!trace) return fail("cannot write the trace file '" + *options.trace + "'");
    machine.set_trace(&trace);
  }

  auto entry = [] { crt::start(host::program_main()); };
  int status = 0;
  bool stopped_by_host = false;
  switch (frontend) {
    case host::Frontend::headless: {
      std::FILE* dump = stdout;
      if (options.dump != "-") {
        dump = std::fopen(options.dump.c_str(), "w");
        if (!dump) return fail("cannot write the dump file '" + options.dump + "'");
      }
      host::HeadlessFrontend headless(std::move(script), dump, options.png);
      machine.set_host(&headless);
      status = machine.run(entry, options.program_args);
      stopped_by_host = headless.stopped();
      if (dump != stdout) std::fclose(dump);
      if (!headless.error().empty()) {
        std::fprintf(stderr, "drel: %s\n", headless.error().c_str());
        if (status == 0) status = 1;
      }
      break;
    }
    case host::Frontend::terminal: {
      host::TerminalRun run = host::run_terminal(machine, entry, options.program_args);
      if (!run.error.empty()) return fail(run.error);
      status = run.status;
      stopped_by_host = run.stopped_by_host;
      break;
    }
    case host::Frontend::window:
      status = host::run_window(machine, entry, options, stopped_by_host);
      break;
    case host::Frontend::automatic:
      break;  // resolved to one of the others above
  }
  if (trace.is_open()) trace.flush();
  // The program's messages were on the emulated screen, which is gone now: keep them readable.
  if (status != 0 && !stopped_by_host) host::echo_console(machine.console_log());
  return status;
}
