// Settings of one emulated machine: what a test or a host option changes before a run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace machine {

// The longest command tail MS-DOS keeps in the PSP: the program's arguments joined by blanks,
// then CR, in the 127 bytes behind the length byte.
inline constexpr size_t kMaxCommandTail = 126;

// The two optional CRT BIOS extensions that answer a probe of their own.
enum class CrtExtension { none, sig_c0a3, sig_5454 };

struct TimeOfDay {
  uint8_t hour = 0, minute = 0, second = 0, hundredths = 0;
};

struct MachineConfig {
  // Drive A: is this host folder; the program file is A:\<program_name>.
  std::string program_dir = ".";
  std::string program_name = "DREL.EXE";
  // Drive C: is the host root; MS-DOS's current directory is this host folder (default: the
  // host's current directory).
  std::string current_dir;
  // Environment strings "NAME=value", in order.
  std::vector<std::string> environment;
  // int 21h 2Ch answers this time when set; otherwise the host's local time.
  std::optional<TimeOfDay> fixed_clock;
  // BIOS and hardware variations.
  CrtExtension crt_extension = CrtExtension::none;
  bool start_in_20_rows = false;  // the console is in 20-row mode when the program starts
  bool grcg_present = true;       // 0000:054Ch bit 1
  bool kcg_window = true;         // 0000:054Dh bit 6: glyphs are read through A400h
  // How many int 21h 48h requests MS-DOS grants before it answers "insufficient memory";
  // -1: as many as conventional memory holds.
  int block_allocations_allowed = -1;
};

// The longest environment block MS-DOS keeps: the strings, the empty string that ends them, the
// count word and the program's path. Strings that do not fit are left out.
inline constexpr size_t kMaxEnvironment = 32 * 1024 - 256;

// The strings of config.environment that MS-DOS leaves out of the block: those past
// kMaxEnvironment, and those that cannot be strings of it (empty, or holding a zero byte).
std::vector<std::string> environment_left_out(const MachineConfig& config);

}  // namespace machine
