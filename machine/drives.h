// DOS paths onto host paths. Drive A: is the program's folder, drive C: is the host's root and
// the current drive, and C:'s current directory is the host folder the configuration names, so
// that a host path given to the program ("/tmp/x.txt", "notes/x.txt") names the same file that
// it names in a shell. Names match case-insensitively (an exact match first); `\` and `/` both
// separate; ".." is resolved within the drive and never climbs above its root.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "machine/dos_error.h"

namespace machine {

struct MachineConfig;

class Drives {
 public:
  // MS-DOS's longest path: 128 bytes with the terminating zero.
  static constexpr size_t kMaxPath = 127;

  void configure(const MachineConfig& config);

  struct Resolved {
    DosError error = kNoError;  // or kFileNotFound, kPathNotFound
    // The host path; on an error, as far as it resolved, with the rest of the path as given
    // (empty when not even the drive did).
    std::filesystem::path host;
    bool exists = false;  // the last component names something on the host
    int host_errno = 0;   // on an error, the system's reason for it (ENOENT, ENOTDIR...)
  };
  // The device a path names (CON, AUX, PRN, NUL, with any extension, in any folder, as MS-DOS
  // finds them): 'C' console, 'N' a device that takes every byte and gives none, 0 none.
  static char device(const std::string& dos_path);

  // `must_exist`: a missing last component is kFileNotFound (open, delete); otherwise it is
  // resolved to the name as given, in the folder found (create).
  Resolved resolve(const std::string& dos_path, bool must_exist) const;

  // 0 for A:, 2 for C:.
  uint8_t current_drive() const { return 2; }
  // The current directory of a drive (0 A:, 2 C:) without drive and leading backslash, as
  // int 21h 47h answers it; false for a drive that does not exist.
  bool current_directory(uint8_t drive, std::string& out) const;
  // Changes the current directory of the drive the path names (int 21h 3Bh): kNoError or
  // kPathNotFound.
  DosError change_directory(const std::string& dos_path);

 private:
  struct Drive {
    bool present = false;
    std::filesystem::path root;        // the host folder of the drive's root
    std::vector<std::string> current;  // the components of the current directory
  };
  const Drive* drive(char letter) const;

  Drive a_, c_;
};

}  // namespace machine
