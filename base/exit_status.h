// The exit statuses of drel beyond the program's own (what the program passed to MS-DOS's
// terminate call), as the help text lists them, and the one of the program's own that drel adds
// a line after. drel-bank ends with kExitCannotWrite too.
#pragma once

namespace host {

// The program's own status after a question bank it refused: drel then says where drel-bank
// finds the bank's first fault.
inline constexpr int kExitBankRefused = 1;

// The command line was wrong, or something it names cannot be used.
inline constexpr int kExitUsage = 2;
// The key script ran out, or no keyboard was attached, while the program waited for a key.
inline constexpr int kExitKeysRanOut = 3;
// No window can be opened (no display, or a drel built without the window front end).
inline constexpr int kExitNoDisplay = 4;
// A dump, a picture, the trace or the window's read-back could not be written, whatever else
// happened (drel-bank: an output it could not write).
inline constexpr int kExitCannotWrite = 5;
// The window was closed.
inline constexpr int kExitWindowClosed = 129;

// The run was ended by signal N.
constexpr int exit_status_for_signal(int signal_number) {
  return 128 + signal_number;
}

}  // namespace host
