// The window front end as a module of its own (libdrel-window.so, installed in lib/drel beside
// the program's bin/), so that a drel that runs in a terminal or headless loads no SDL, X11,
// Wayland or sound library: drel opens it only when the window is asked for.
#pragma once

#include <functional>

#include "host/frontend/options.h"
#include "host/frontend/run_result.h"
#include "machine/machine.h"

namespace host {

// What run_window does, inside the module.
RunResult run_sdl_window(machine::Machine& machine, const std::function<void()>& entry,
                         const HostOptions& options);

// The names drel looks up in the module: its entry point, and the package version it was built
// as (a module of another build is not used).
inline constexpr char kWindowModuleEntry[] = "drel_window_run";
inline constexpr char kWindowModuleVersion[] = "drel_window_version";
// The sizes of the types drel hands it (HostOptions, RunResult, Machine, the entry's function),
// as the module was compiled with them.
inline constexpr char kWindowModuleTypeSizes[] = "drel_window_type_sizes";
inline constexpr size_t kWindowModuleTypes[] = {sizeof(HostOptions), sizeof(RunResult),
                                                sizeof(machine::Machine),
                                                sizeof(std::function<void()>)};
// The entry point fills in the run's result (C linkage: no class returned by value).
using WindowModuleEntry = void (*)(machine::Machine&, const std::function<void()>&,
                                   const HostOptions&, RunResult&);

}  // namespace host
