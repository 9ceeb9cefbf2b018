// What drel says and returns once a front end's run has ended.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "host/app/run_outputs.h"
#include "host/frontend/run_result.h"
#include "machine/machine.h"

namespace host {

// Says on standard error what the run's end needs said (the front end's error, a wait for a key
// that no keyboard could answer, the program's screen messages after it failed on its own, and
// then, after a run that the program ended, the lines `after_run` gives for its status), puts
// the outputs in place and returns drel's exit status.
int report_run(const machine::Machine& machine, const RunResult& result, RunOutputs& outputs,
               const std::function<std::vector<std::string>(int status)>& after_run = {});

}  // namespace host
