// The page's drel: the program on the emulated machine, its drive A: the page's files in /drel
// (the bank and the definition files the page chose), its command line the page's arguments, its
// clock the host's or a fixed one.
#include <optional>
#include <string>
#include <vector>

#include "base/exit_status.h"
#include "host/app/machine_setup.h"
#include "host/frontend/console_echo.h"
#include "host/frontend/options.h"
#include "host/program/program.h"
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
  // The program's own arguments in Shift-JIS, as MS-DOS's command tail holds them.
  std::string why;
  const std::optional<std::vector<std::string>> dos_args =
      host::dos_program_args(parsed.options.program_args, &why);
  if (!dos_args) {
    drel_page_ended(host::kExitUsage, why.c_str());
    return host::kExitUsage;
  }
  const std::vector<std::string>& args = *dos_args;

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
