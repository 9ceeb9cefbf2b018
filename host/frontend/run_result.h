// How a front end's run of the program ended: what every front end hands back to main.
#pragma once

#include <string>

namespace host {

struct RunResult {
  int status = 0;  // drel's exit status (base/exit_status.h)
  bool stopped_by_host =
      false;          // a signal, a hang-up, the closed window or the key script ended it
  std::string error;  // one line for standard error after "drel: ", or empty
  // A picture the front end wrote could not be written (error says which): the run ends with
  // kExitCannotWrite, whatever its status.
  bool output_failed = false;
};

}  // namespace host
