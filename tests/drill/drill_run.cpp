/*
 * Translates the drill's options into those of the general program runner and starts drel_main
 * there; the random number is computed directly, without a machine.
 */
#include "tests/drill/drill_run.h"

#include "drill/driver.h"

namespace drill_test {

test_support::RunResult run_drel(const std::string& program_dir, const DrillOptions& options) {
  test_support::RunOptions run;
  run.config.program_dir = program_dir;
  run.config.fixed_clock = options.clock;
  run.config.current_dir = options.current_dir;
  run.args = options.args;
  run.keys = options.keys;
  run.trace = options.trace;
  return test_support::run_program(drel_main, std::move(run));
}

int first_rand(unsigned seed) {
  uint32_t state = seed;
  // Unsigned arithmetic wraps modulo 2^32; seed 0 gives 2531011 >> 16 = 38.
  state = state * 214013u + 2531011u;
  return static_cast<int>((state >> 16) & 0x7FFF);
}

}  // namespace drill_test
