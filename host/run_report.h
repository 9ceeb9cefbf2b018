// What drel says and returns once a front end's run has ended.
#pragma once

#include "host/run_outputs.h"
#include "host/run_result.h"
#include "machine/machine.h"

namespace host {

// Says on standard error what the run's end needs said (the front end's error, a wait for a key
// that no keyboard could answer, the program's screen messages after it failed on its own), puts
// the outputs in place and returns drel's exit status.
int report_run(const machine::Machine& machine, const RunResult& result, RunOutputs& outputs);

}  // namespace host
