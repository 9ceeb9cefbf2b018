// make_zip and read_zip in drel-bank itself: through the zip module (zip_module.h), opened the
// first time an archive is made or read and kept open to the end.
#include <dlfcn.h>

#include "base/installed_path.h"
#include "tools/drel_bank/zip_archive.h"
#include "tools/drel_bank/zip_module.h"

namespace drel_bank {

namespace {

// Loads the module on the first call only. The static keeps a failure as well, so later calls
// return null with the same reason and never try again.
const ZipModule* zip_module(std::string& error) {
  static std::string why;
  static const ZipModule* const module = []() -> const ZipModule* {
    const std::string path =
        base::installed_path(DREL_BANK_ZIP_MODULE_IN_BUILD, DREL_BANK_ZIP_MODULE_FROM_BIN,
                             DREL_BANK_ZIP_MODULE_INSTALLED);
    // RTLD_NOW resolves symbols here, so an unresolved function is reported as a load error and
    // not in the middle of making an archive.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      const char* reason = dlerror();
      why = "the zip module cannot be loaded (" + std::string(reason ? reason : path) + ")";
      return nullptr;
    }
    using Entry = const ZipModule* (*)();
    const auto entry = reinterpret_cast<Entry>(dlsym(handle, "drel_bank_zip_module"));
    const ZipModule* found = entry ? entry() : nullptr;
    // The version is checked before either function pointer is used, since a module from another
    // build could lay the table out differently.
    if (!found || found->version != kZipModuleVersion) {
      why = path + " is not this drel-bank's zip module";
      return nullptr;
    }
    return found;
  }();
  if (!module) error = why;
  return module;
}

}  // namespace

bool make_zip(const std::vector<ZipEntry>& entries, std::time_t mtime, std::string& archive,
              std::string& error) {
  const ZipModule* module = zip_module(error);
  // When loading failed, `error` is already set and the call stops at the null module.
  return module && module->make_zip(entries, mtime, archive, error);
}

bool read_zip(const std::string& archive, std::vector<ZipEntry>& entries, std::string& error) {
  const ZipModule* module = zip_module(error);
  return module && module->read_zip(archive, entries, error);
}

}  // namespace drel_bank
