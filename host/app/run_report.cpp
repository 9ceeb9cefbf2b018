#include "host/app/run_report.h"

#include <cstdio>

#include "base/exit_status.h"
#include "host/frontend/console_echo.h"
#include "host/frontend/messages.h"

namespace host {

int report_run(const machine::Machine& machine, const RunResult& result, RunOutputs& outputs,
               const std::function<std::vector<std::string>(int status)>& after_run) {
  if (!result.error.empty()) print_message(result.error);
  if (machine.run_end() == machine::RunEnd::no_keyboard) {
    // No front end could type: the machine ended the run instead of waiting for ever.
    std::fprintf(stderr, "drel: %s\n",
                 tr("the program waits for a key and no keyboard is attached"));
    return outputs.finish(kExitKeysRanOut, result.output_failed);
  }
  if (!result.stopped_by_host) {
    // The program's messages were on the emulated screen, which is gone now: keep them readable.
    if (result.status != 0) echo_console(machine.console_log());
    if (after_run) {
      for (const std::string& line : after_run(result.status)) print_message(line);
    }
  }
  return outputs.finish(result.status, result.output_failed);
}

}  // namespace host
