// Runs the drill (drel_main) on a fresh machine whose drive A: is a test's folder, with keys,
// a fixed clock and a command line, and hands back status, console and screen.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "machine/config.h"
#include "machine/key_codes.h"
#include "tests/support/program_runner.h"

namespace drill_test {

struct DrillOptions {
  std::vector<std::string> args;
  std::vector<KeyCode> keys;
  std::optional<machine::TimeOfDay> clock = machine::TimeOfDay{10, 20, 30, 0};
  std::string current_dir;  // MS-DOS's current directory; the host's when empty
  bool trace = false;
};

// The program's folder is `program_dir` (the bank is its Drel.txt unless /F says otherwise).
test_support::RunResult run_drel(const std::string& program_dir, const DrillOptions& options);

// The number the C runtime's rand gives first after srand(seed).
int first_rand(unsigned seed);

}  // namespace drill_test
