// The DOS program that drel runs: DREL.EXE.
#pragma once

#include "crt/startup.h"

namespace host {

crt::ProgramMain program_main();

}  // namespace host
