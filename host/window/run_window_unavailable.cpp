// run_window for a drel built without SDL2 (DREL_WINDOW off).
#include <cstdio>

#include "host/window/run_window.h"

namespace host {

int run_window(machine::Machine&, const std::function<void()>&, const HostOptions&, bool&) {
  std::fputs("drel: this drel was built without the window front end (DREL_WINDOW)\n", stderr);
  return 4;
}

}  // namespace host
