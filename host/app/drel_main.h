// One run of drel, for the native program and for drel under Node (the WebAssembly build): the
// host options, the help and the version, the machine's set-up, one front end's run of the
// program, the learner's record and the report of the run, with the same messages, translations
// and exit statuses wherever it runs.
#pragma once

#include <functional>

#include "host/frontend/options.h"
#include "host/frontend/run_result.h"
#include "machine/machine.h"

namespace host {

using ProgramEntry = std::function<void()>;

// The front ends a build has besides the headless one, which every build has.
struct FrontEnds {
  // Empty where the build has none (under Node).
  std::function<RunResult(machine::Machine&, const ProgramEntry&, const HostOptions&)> terminal;
  std::function<RunResult(machine::Machine&, const ProgramEntry&, const HostOptions&)> window;
  // False where the executable cannot find its own folder (Node runs a script, not drel), so
  // that drive A: must be named with --program-dir.
  bool knows_its_folder = true;
};

// drel's main: the exit status.
int drel_main(int argc, char** argv, const FrontEnds& frontends);

}  // namespace host
