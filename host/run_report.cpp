#include "host/run_report.h"

#include <cstdio>

#include "host/console_echo.h"
#include "host/exit_status.h"

namespace host {

int report_run(const machine::Machine& machine, const RunResult& result, RunOutputs& outputs) {
  if (!result.error.empty()) std::fprintf(stderr, "drel: %s\n", result.error.c_str());
  if (machine.run_end() == machine::RunEnd::no_keyboard) {
    // No front end could type: the machine ended the run instead of waiting for ever.
    std::fputs("drel: the program waits for a key and no keyboard is attached\n", stderr);
    return outputs.finish(kExitKeysRanOut, result.output_failed);
  }
  // The program's messages were on the emulated screen, which is gone now: keep them readable.
  if (result.status != 0 && !result.stopped_by_host) echo_console(machine.console_log());
  return outputs.finish(result.status, result.output_failed);
}

}  // namespace host
