// run_window in drel itself: opens the window front end's module and runs the program there.
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <system_error>

#include "base/exit_status.h"
#include "base/installed_path.h"
#include "host/frontend/messages.h"
#include "host/window/module_check.h"
#include "host/window/run_window.h"
#include "host/window/window_module.h"

namespace host {

namespace {

RunResult cannot_load(const std::string& why) {
  return {kExitNoDisplay, false, "cannot open a window: " + why};
}

}  // namespace

RunResult run_window(machine::Machine& machine, const std::function<void()>& entry,
                     const HostOptions& options) {
  const std::string path = base::installed_path(
      DREL_WINDOW_MODULE_IN_BUILD, DREL_WINDOW_MODULE_FROM_BIN, DREL_WINDOW_MODULE_INSTALLED);
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    // A package without the window (Debian's drel without drel-window, or -DDREL_WINDOW=OFF).
    return cannot_load(format_message(
        tr("the window front end is not installed (%s is missing; on Debian, install the package "
           "drel-window)"),
        path.c_str()));
  }
  // Checked before it is mapped: a module cut short would fault once touched, and one of another
  // build would be called with other types.
  const std::string fault =
      access(path.c_str(), F_OK) == 0 ? window_module_fault(path, kWindowModuleIdentity) : "";
  if (!fault.empty()) {
    return cannot_load(format_message(tr("the window front end %s cannot be used: %s"),
                                      path.c_str(), fault.c_str()));
  }
  // Held to the end of the process: SDL's libraries may still have threads and handlers.
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    const char* why = dlerror();
    return cannot_load("the window front end cannot be loaded (" + std::string(why ? why : path) +
                       ")");
  }
  const char* version = static_cast<const char*>(dlsym(module, kWindowModuleVersion));
  if (!version || std::strcmp(version, DREL_PACKAGE_VERSION) != 0) {
    return cannot_load("the window front end " + path + " is of another drel (" +
                       (version ? version : "no version") + ", not " DREL_PACKAGE_VERSION ")");
  }
  const auto* sizes = static_cast<const size_t*>(dlsym(module, kWindowModuleTypeSizes));
  if (!sizes || !std::equal(std::begin(kWindowModuleTypes), std::end(kWindowModuleTypes), sizes)) {
    return cannot_load(format_message(tr("the window front end %s cannot be used: %s"),
                                      path.c_str(), "it was made by another build of drel"));
  }
  auto run = reinterpret_cast<WindowModuleEntry>(dlsym(module, kWindowModuleEntry));
  if (!run) return cannot_load("the window front end " + path + " has no entry point");
  RunResult result;
  run(machine, entry, options, result);
  return result;
}

}  // namespace host
