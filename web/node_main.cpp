// drel under Node.js: the headless front end only, on the host's files (Node's file system), for
// checking that the WebAssembly build of the program behaves as the native one does. It is drel's
// headless path (host/main.cpp) with the same parts: the options, the machine's settings, the
// outputs through the safe writer, the run and its report.
#include <cstdio>
#include <optional>
#include <string>

#include "host/exit_status.h"
#include "host/headless.h"
#include "host/help_text.h"
#include "host/key_script.h"
#include "host/machine_setup.h"
#include "host/options.h"
#include "host/process_setup.h"
#include "host/program.h"
#include "host/run_outputs.h"
#include "host/run_report.h"
#include "machine/machine.h"

namespace {

int fail(const std::string& message, int status = host::kExitUsage) {
  std::fprintf(stderr, "drel: %s\n", message.c_str());
  return status;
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
  if (options.frontend == host::Frontend::terminal || options.frontend == host::Frontend::window) {
    return fail("this build of drel has only the headless front end");
  }
  if (!options.keys) return fail("this build of drel runs headless only: give --keys=SCRIPT");
  // Node's program has no path of its own to find the sample's folder from.
  if (!options.program_dir) return fail("this build of drel needs --program-dir=DIR");
  host::KeyScript script = host::parse_key_script(*options.keys);
  if (!script.error.empty()) return fail("--keys: " + script.error);

  std::string error;
  std::optional<machine::MachineConfig> config = host::machine_config(options, &error);
  if (!config) return fail(error);
  if (std::string why = host::command_tail_problem(options.program_args); !why.empty()) {
    return fail(why);
  }

  machine::Machine machine(*config);
  host::RunOutputs outputs;
  if (!outputs.open(options, true, error)) return fail(error, host::kExitCannotWrite);
  machine.set_trace(outputs.trace());
  const host::RunResult result = host::run_headless(
      machine, [] { host::start_program(); }, options, std::move(script), outputs.dump());
  return host::report_run(machine, result, outputs);
}
