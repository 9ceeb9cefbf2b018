// drel under Node.js: the headless front end only, on the host's files (Node's file system), for
// checking that the WebAssembly build of the program behaves as the native one does.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "crt/startup.h"
#include "host/console_echo.h"
#include "host/headless.h"
#include "host/help_text.h"
#include "host/key_script.h"
#include "host/options.h"
#include "host/program.h"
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
  if (options.frontend == host::Frontend::terminal || options.frontend == host::Frontend::window) {
    return fail("this build of drel has only the headless front end");
  }
  if (!options.keys) return fail("this build of drel runs headless only: give --keys=SCRIPT");
  if (!options.program_dir) return fail("this build of drel needs --program-dir=DIR");
  host::KeyScript script = host::parse_key_script(*options.keys);
  if (!script.error.empty()) return fail("--keys: " + script.error);

  machine::MachineConfig config;
  config.program_dir = *options.program_dir;
  std::error_code ec;
  if (!std::filesystem::is_directory(config.program_dir, ec)) {
    return fail("the program folder '" + config.program_dir +
                "' is not a folder (see --program-dir)");
  }
  config.current_dir = std::filesystem::current_path(ec).string();
  if (const char* ztdef = std::getenv("ZTDEF"))
    config.environment.push_back(std::string("ZTDEF=") + ztdef);
  for (const std::string& var : options.env) config.environment.push_back(var);
  config.fixed_clock = options.clock;
  size_t tail = 0;
  for (const std::string& arg : options.program_args) tail += 1 + arg.size();
  if (tail > 126) return fail("the program's command line is longer than MS-DOS's 126 characters");

  machine::Machine machine(config);
  std::FILE* dump = stdout;
  if (options.dump != "-") {
    dump = std::fopen(options.dump.c_str(), "w");
    if (!dump) return fail("cannot write the dump file '" + options.dump + "'");
  }
  host::HeadlessFrontend headless(std::move(script), dump, options.png);
  machine.set_host(&headless);
  int status = machine.run([] { crt::start(host::program_main()); }, options.program_args);
  if (dump != stdout && std::fclose(dump) != 0 && headless.error().empty()) {
    return fail("could not write the dump file '" + options.dump + "'", 1);
  }
  if (!headless.error().empty()) {
    std::fprintf(stderr, "drel: %s\n", headless.error().c_str());
    if (status == 0) status = 1;
  }
  if (status != 0 && !headless.stopped()) host::echo_console(machine.console_log());
  return status;
}
