// The window front end's module, checked before it is mapped: a file cut short would fault
// (SIGBUS) once the loader touches its missing pages, and a module of another build would be
// called with another layout of the program's types.
#pragma once

#include <string>

namespace host {

// The identity of the build that made a module, as it carries it in its bytes: a digest of the
// version, the compiler and its options and the build's folder (DREL_BUILD_IDENTITY).
inline constexpr char kWindowModuleIdentity[] = "drel-window-identity=" DREL_BUILD_IDENTITY;

// Empty when the file at `path` is a whole ELF shared object of this machine (every program
// header, segment and section header within its size) that carries `identity` (with its
// terminating NUL); otherwise why not, in a few words (the loader's message names the file).
std::string window_module_fault(const std::string& path, const std::string& identity);

}  // namespace host
