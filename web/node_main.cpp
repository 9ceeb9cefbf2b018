// drel under Node.js: the headless front end only, on the host's files (Node's file system), for
// checking that the WebAssembly build of the program behaves as the native one does. It is drel's
// headless path (host/main.cpp) with the same parts: the options, the machine's settings, the
// outputs through the safe writer, the run and its report.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "base/exit_status.h"
#include "host/app/bank_fault.h"
#include "host/app/help_text.h"
#include "host/app/machine_setup.h"
#include "host/app/process_setup.h"
#include "host/app/run_outputs.h"
#include "host/app/run_report.h"
#include "host/frontend/messages.h"
#include "host/frontend/options.h"
#include "host/headless/headless.h"
#include "host/headless/key_script.h"
#include "host/program/program.h"
#include "machine/machine.h"

namespace {

int fail(const std::string& message, int status = host::kExitUsage) {
  std::fprintf(stderr, "drel: %s\n", message.c_str());
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  if (!host::setup_process()) return host::kExitUsage;
  host::init_messages();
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
  if (options.history || options.progress || options.review) {
    return fail("this build of drel keeps no learner's record (--history, --progress, --review)");
  }
  if (!options.keys) return fail("this build of drel runs headless only: give --keys=SCRIPT");
  // Node's program has no path of its own to find the sample's folder from.
  if (!options.program_dir) return fail("this build of drel needs --program-dir=DIR");
  host::KeyScript script = host::parse_key_script(*options.keys);
  if (!script.error.empty()) return fail("--keys: " + script.error);
  if (std::string unused = host::unused_option(options, host::Frontend::headless);
      !unused.empty()) {
    return fail(unused);
  }

  std::string error;
  std::optional<machine::MachineConfig> config = host::machine_config(options, &error);
  if (!config) return fail(error);
  // The program sees its arguments in Shift-JIS.
  std::optional<std::vector<std::string>> dos_args =
      host::dos_program_args(options.program_args, &error);
  if (!dos_args) return fail(error);
  parsed.options.program_args = std::move(*dos_args);

  machine::Machine machine(*config);
  host::RunOutputs outputs;
  if (!outputs.open(options, true, error)) return fail(error, host::kExitCannotWrite);
  machine.set_trace(outputs.trace());
  const host::RunResult result = host::run_headless(
      machine, [] { host::start_program(); }, options, std::move(script), outputs.dump());
  auto bank_fault = [&](int status) {
    if (status != host::kExitBankRefused) return std::string();
    return host::bank_fault_line(host::bank_read(machine.file_record()));
  };
  return host::report_run(machine, result, outputs, bank_fault);
}
