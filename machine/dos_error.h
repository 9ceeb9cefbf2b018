// The MS-DOS error codes: what AX holds when an int 21h function returns with the carry flag set.
// Part of the CPU-facing side: the C runtime reads them as a DOS program would.
#pragma once

#include <cstdint>

namespace machine {

// An unscoped enumeration so that "no error" tests false, as the codes do in AX.
enum DosError : uint16_t {
  kNoError = 0,
  kInvalidFunction = 1,
  kFileNotFound = 2,
  kPathNotFound = 3,
  kTooManyOpenFiles = 4,
  kAccessDenied = 5,
  kInvalidHandle = 6,
  kArenaTrashed = 7,  // the memory control blocks were destroyed
  kInsufficientMemory = 8,
  kInvalidBlock = 9,
  kInvalidAccessCode = 12,
  kInvalidDrive = 15,
  kSeekError = 25,
};

}  // namespace machine
