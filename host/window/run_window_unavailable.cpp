// run_window for a drel built without SDL2 (DREL_WINDOW off).
#include "base/exit_status.h"
#include "host/frontend/messages.h"
#include "host/window/run_window.h"

namespace host {

RunResult run_window(machine::Machine&, const std::function<void()>&, const HostOptions&) {
  return {kExitNoDisplay, false,
          tr("this drel was built without the window front end (DREL_WINDOW)")};
}

}  // namespace host
