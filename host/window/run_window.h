// `drel --frontend=window`: runs the program on the machine in a desktop window.
#pragma once

#include <functional>

#include "host/frontend/options.h"
#include "host/frontend/run_result.h"
#include "machine/machine.h"

namespace host {

// The test hook: when set, the window's pixels are read back after each frame and written to
// this file as a PNG.
inline constexpr char kReadbackVariable[] = "DREL_WINDOW_READBACK";

// Runs the program in a window. The status is the program's, kExitWindowClosed when the window
// was closed, 128 + N after signal N (both stopped by the host), or kExitNoDisplay with an error
// when no window can be opened, or when the window front end's module cannot be loaded; a
// read-back that could not be written is an output failure.
RunResult run_window(machine::Machine& machine, const std::function<void()>& entry,
                     const HostOptions& options);

}  // namespace host
