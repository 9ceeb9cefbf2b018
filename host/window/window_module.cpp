// The entry points of libdrel-window.so.
#include "host/window/window_module.h"

#include <type_traits>

extern "C" {

__attribute__((visibility("default"))) extern const char drel_window_version[];
const char drel_window_version[] = DREL_PACKAGE_VERSION;

// The build's identity, which drel finds in the file before it loads it, and the sizes of the
// types it is handed, which drel compares with its own before it calls it.
__attribute__((visibility("default"))) extern const char drel_window_identity[];
const char drel_window_identity[] = "drel-window-identity=" DREL_BUILD_IDENTITY;
__attribute__((visibility("default"))) extern const size_t drel_window_type_sizes[];
const size_t drel_window_type_sizes[] = {host::kWindowModuleTypes[0], host::kWindowModuleTypes[1],
                                         host::kWindowModuleTypes[2], host::kWindowModuleTypes[3]};

__attribute__((visibility("default"))) void drel_window_run(machine::Machine& machine,
                                                            const std::function<void()>& entry,
                                                            const host::HostOptions& options,
                                                            host::RunResult& result) {
  result = host::run_sdl_window(machine, entry, options);
}

}  // extern "C"

// The loader's signature and the entry point's stay the same.
static_assert(std::is_same_v<decltype(&drel_window_run), host::WindowModuleEntry>);
