/*
 * Returns the drill's main without calling it.
 */
#include "host/program.h"

#include "drill/driver.h"

namespace host {

crt::ProgramMain program_main() {
  return drel_main;
}

}  // namespace host
