// The one place where the host touches the program rather than the machine: everything else in
// host/ sees only what the emulated hardware shows. The drill's main goes to the C runtime's
// start-up, which plays DREL.EXE from its entry point on inside Machine::run.
#include "host/program/program.h"

#include "crt/startup.h"
#include "drill/driver.h"

namespace host {

void start_program() {
  crt::start(drel_main);
}

}  // namespace host
