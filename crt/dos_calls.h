// The runtime's own calls of MS-DOS (int 21h): file handles and the program's memory block. Data
// crosses into emulated memory through the transfer buffer. Internal to crt/.
#pragma once

#include <cstddef>
#include <cstdint>

#include "machine/dos_error.h"

namespace crt::dos {

// Handle functions. Each answers false, or -1, when MS-DOS sets the carry flag.
bool create(const char* path, uint16_t& handle);                // 3Ch, normal attributes
bool open(const char* path, uint8_t access, uint16_t& handle);  // 3Dh, AL = access
bool close(uint16_t handle);                                    // 3Eh
// 3Fh and 40h, in pieces of at most the transfer buffer's size. The count of bytes moved, which
// is short of n at the end of a file or on a full disk; -1 when MS-DOS refused the call.
long read(uint16_t handle, void* dst, size_t n);
long write(uint16_t handle, const void* src, size_t n);
// 42h: AL = whence, CX:DX = offset. The new position, or -1.
long seek(uint16_t handle, uint8_t whence, int32_t offset);

// The error code (AX) of the last call that MS-DOS refused.
machine::DosError last_error();

}  // namespace crt::dos
