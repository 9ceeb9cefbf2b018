// The zip archives of course packages live in a module of their own, libdrel-bank-zip.so (with
// libzip), which drel-bank opens only when it makes or reads an archive: libzip and what it
// brings (libcrypto, libbz2, libz) took 1.3 ms of every other command's start-up, a third of a
// check of the largest bank. zip_archive.cpp is the module; zip_loader.cpp opens it.
#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "tools/drel_bank/zip_archive.h"

namespace drel_bank {

inline constexpr int kZipModuleVersion = 1;

struct ZipModule {
  int version;  // kZipModuleVersion of the module's build
  bool (*make_zip)(const std::vector<ZipEntry>& entries, std::time_t mtime, std::string& archive,
                   std::string& error);
  bool (*read_zip)(const std::string& archive, std::vector<ZipEntry>& entries, std::string& error);
};

}  // namespace drel_bank

// The one symbol the module exports.
extern "C" const drel_bank::ZipModule* drel_bank_zip_module();
