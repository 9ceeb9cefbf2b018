// The exit statuses of drel beyond the program's own (what the program passed to MS-DOS's
// terminate call), as the help text lists them.
#pragma once

namespace host {

// The program ended well, but a dump, a PNG or the window's read-back could not be written.
inline constexpr int kExitWriteFailed = 1;
// The command line was wrong, or something it names cannot be used.
inline constexpr int kExitUsage = 2;
// The key script ran out, or no keyboard was attached, while the program waited for a key.
inline constexpr int kExitKeysRanOut = 3;
// No window can be opened (no display, or a drel built without the window front end).
inline constexpr int kExitNoDisplay = 4;
// The window was closed.
inline constexpr int kExitWindowClosed = 129;

// The run was ended by signal N.
constexpr int exit_status_for_signal(int signal_number) {
  return 128 + signal_number;
}

}  // namespace host
