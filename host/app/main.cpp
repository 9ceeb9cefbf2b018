// drel: host options, then one front end runs the program on the emulated machine.
#include "host/app/drel_main.h"
#include "host/terminal/terminal_frontend.h"
#include "host/window/run_window.h"

int main(int argc, char** argv) {
  host::FrontEnds frontends;
  frontends.terminal = [](machine::Machine& machine, const host::ProgramEntry& entry,
                          const host::HostOptions& options) {
    return host::run_terminal(machine, entry, options.program_args, options.graphics,
                              options.marks);
  };
  frontends.window = host::run_window;
  return host::drel_main(argc, argv, frontends);
}
