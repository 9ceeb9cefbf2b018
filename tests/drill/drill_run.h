// Runs the drill (drel_main) on a fresh machine whose drive A: is a test's folder, with keys,
// a fixed clock and a command line, and hands back status, console and screen.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "machine/config.h"
#include "tests/support/program_runner.h"

namespace drill_test {

// KeyCodes of the keys the drill knows.
namespace key {
inline constexpr uint16_t kEsc = 0x001B, kTab = 0x0F09, kSpace = 0x3420, kHelp = 0x3F00;
inline constexpr uint16_t kUp = 0x3A00, kLeft = 0x3B00, kRight = 0x3C00, kDown = 0x3D00;
inline constexpr uint16_t k0 = 0x0A30, k1 = 0x0131, k2 = 0x0232, k3 = 0x0333, k4 = 0x0434;
inline constexpr uint16_t kF1 = 0x6200, kF2 = 0x6300, kF6 = 0x6700, kF7 = 0x6800;
inline constexpr uint16_t kF8 = 0x6900, kF9 = 0x6A00, kF10 = 0x6B00;
inline constexpr uint16_t kKeypad1 = 0x4A31;
}  // namespace key

struct DrillOptions {
  std::vector<std::string> args;
  std::vector<uint16_t> keys;
  std::optional<machine::TimeOfDay> clock = machine::TimeOfDay{10, 20, 30, 0};
  std::string current_dir;  // MS-DOS's current directory; the host's when empty
  bool trace = false;
};

// The program's folder is `program_dir` (the bank is its Drel.txt unless /F says otherwise).
test_support::RunResult run_drel(const std::string& program_dir, const DrillOptions& options);

// The number the C runtime's rand gives first after srand(seed).
int first_rand(unsigned seed);

}  // namespace drill_test
