// The program's start-up code: what runs before main() and after it.
#pragma once

#include <cstdint>

namespace crt {

using ProgramMain = int (*)(int argc, char** argv);

// Shrinks the program's memory block to its code, data and stack (int 21h 4Ah), makes argc and
// argv from the PSP's command tail (argv[0] = the program's full path from behind the
// environment), sets up the streams, runs main and ends the program with its status
// (int 21h 4Ch). Called as the entry of Machine::run.
[[noreturn]] void start(ProgramMain main);

// The transfer buffer: a region of the program's data segment in emulated memory through which
// the runtime and the machine routines hand data to MS-DOS and the BIOS (DS:DX, ES:BX).
struct FarBuffer {
  uint16_t seg;
  uint16_t off;
  uint16_t size;
};
FarBuffer transfer_buffer();

// The address of a one-byte IRET routine in the program's code segment, for interrupt handlers
// that do nothing.
FarBuffer iret_routine();

}  // namespace crt
