#include "host/program.h"

#include "host/placeholder_program.h"

namespace host {

crt::ProgramMain program_main() {
  return placeholder_main;
}

}  // namespace host
