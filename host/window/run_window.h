// `drel --frontend=window`: runs the program on the machine in a desktop window.
#pragma once

#include <functional>

#include "host/options.h"
#include "machine/machine.h"

namespace host {

// The test hook: when set, the window's pixels are read back after each frame and written to
// this file as a PNG.
inline constexpr char kReadbackVariable[] = "DREL_WINDOW_READBACK";

// Returns the run's exit status: the program's, 129 when the window was closed, 128 + N after
// signal N, or 4 (with one line on standard error) when no window can be opened, or when the
// window front end's module cannot be loaded.
// `stopped_by_host` is set when the window or a signal ended the run.
int run_window(machine::Machine& machine, const std::function<void()>& entry,
               const HostOptions& options, bool& stopped_by_host);

}  // namespace host
