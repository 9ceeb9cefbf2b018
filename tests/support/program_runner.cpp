/*
 * Builds a machine for each run, drives it and collects what it leaves behind. run_program goes
 * through crt::start and run_raw enters directly, both by way of run_entry.
 */
#include "tests/support/program_runner.h"

#include <sstream>
#include <utility>

#include "crt/startup.h"
#include "tests/support/scripted_keys.h"

namespace test_support {

namespace {

// crt::start takes a plain function pointer; the body of the current run sits here.
const ProgramBody* g_body = nullptr;

int trampoline(int argc, char** argv) {
  return (*g_body)(argc, argv);
}

RunResult run_entry(const std::function<void()>& entry, RunOptions& options) {
  machine::Machine m(options.config);
  ScriptedKeys keys(options.keys);
  m.set_host(&keys);
  std::ostringstream trace;
  if (options.trace) m.set_trace(&trace);
  RunResult result;
  result.status = m.run(entry, options.args);
  result.trace = trace.str();
  result.console = m.console_log();
  m.snapshot(*result.screen);
  result.keys_left = keys.left();
  // Runs after the results are taken but before m is destroyed, so the callback can still read the
  // machine.
  if (options.inspect) options.inspect(m);
  return result;
}

}  // namespace

RunResult run_program(const ProgramBody& body, RunOptions options) {
  // Kept and put back, so that a run started inside another run's body returns to the outer body.
  const ProgramBody* previous = g_body;
  g_body = &body;
  RunResult result = run_entry([] { crt::start(trampoline); }, options);
  g_body = previous;
  return result;
}

RunResult run_raw(const std::function<void()>& body, RunOptions options) {
  return run_entry(body, options);
}

}  // namespace test_support
