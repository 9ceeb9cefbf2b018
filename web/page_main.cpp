// The page's drel: the program on the emulated machine, its drive A: the page's files in /drel
// (the bank and the definition files the page chose), its command line the page's arguments, its
// clock the host's or a fixed one.
#include <string>
#include <vector>

#include "host/console_echo.h"
#include "host/exit_status.h"
#include "host/machine_setup.h"
#include "host/options.h"
#include "host/program.h"
#include "machine/machine.h"
#include "web/page_frontend.h"
#include "web/page_host.h"

int main(int argc, char** argv) {
  // The page gives host options first (--clock=HH:MM:SS), then "--" and the program's own.
  const host::ParsedOptions parsed = host::parse_host_options(argc, argv);
  if (!parsed.error.empty()) {
    drel_page_ended(host::kExitUsage, parsed.error.c_str());
    return host::kExitUsage;
  }
  const std::vector<std::string>& args = parsed.options.program_args;
  if (const std::string why = host::command_tail_problem(args); !why.empty()) {
    drel_page_ended(host::kExitUsage, why.c_str());
    return host::kExitUsage;
  }

  machine::MachineConfig config;
  config.program_dir = "/drel";
  config.current_dir = "/drel";
  config.fixed_clock = parsed.options.clock;
  machine::Machine machine(config);
  web::PageFrontend page;
  machine.set_host(&page);
  // The program's main through the C runtime's start-up, as drel starts it.
  const int status = machine.run([] { host::start_program(); }, args);
  page.present(machine);
  // As the terminal echoes it: the program's messages, when it ended with a fault.
  const std::string console = status != 0 ? host::console_echo_text(machine.console_log()) : "";
  drel_page_ended(status, console.c_str());
  return status;
}
