// How a front end's run of the program ended: what every front end hands back to main.
#pragma once

#include <string>

namespace host {

struct RunResult {
  int status = 0;  // drel's exit status (host/exit_status.h)
  bool stopped_by_host =
      false;          // a signal, a hang-up, the closed window or the key script ended it
  std::string error;  // one line for standard error after "drel: ", or empty
  // One line for standard error after "drel: " once the run ended, however it ended: what was
  // done in place of what was asked (pictures drawn as cells), or empty.
  std::string note = std::string();
  // A picture the front end wrote could not be written (error says which): the run ends with
  // kExitCannotWrite, whatever its status.
  bool output_failed = false;
};

}  // namespace host
