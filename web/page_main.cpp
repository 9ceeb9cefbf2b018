// The page's drel: the program on the emulated machine, its drive A: the page's files in /drel
// (the bank and the definition files the page chose), its command line the page's arguments, its
// clock the host's or a fixed one.
#include <string>
#include <vector>

#include "crt/startup.h"
#include "host/console_echo.h"
#include "host/options.h"
#include "host/program.h"
#include "machine/machine.h"
#include "web/page_frontend.h"
#include "web/page_host.h"

int main(int argc, char** argv) {
  // The page gives host options first (--clock=HH:MM:SS), then "--" and the program's own.
  const host::ParsedOptions parsed = host::parse_host_options(argc, argv);
  if (!parsed.error.empty()) {
    drel_page_ended(2, parsed.error.c_str());
    return 2;
  }
  const std::vector<std::string>& args = parsed.options.program_args;
  // MS-DOS keeps the command line in the PSP's 127-byte command tail.
  size_t tail = 0;
  for (const std::string& arg : args) tail += 1 + arg.size();
  if (tail > 126) {
    drel_page_ended(2, "The program's command line is longer than MS-DOS's 126 characters.");
    return 2;
  }

  machine::MachineConfig config;
  config.program_dir = "/drel";
  config.current_dir = "/drel";
  config.fixed_clock = parsed.options.clock;
  machine::Machine machine(config);
  web::PageFrontend page;
  machine.set_host(&page);
  const int status = machine.run([] { crt::start(host::program_main()); }, args);
  page.present(machine);
  // As the terminal echoes it: the program's messages, when it ended with a fault.
  const std::string console = status != 0 ? host::console_text(machine.console_log()) : "";
  drel_page_ended(status, console.c_str());
  return status;
}
