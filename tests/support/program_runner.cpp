#include "tests/support/program_runner.h"

#include <sstream>
#include <utility>

#include "crt/startup.h"

namespace test_support {

namespace {

// crt::start takes a plain function pointer; the body of the current run sits here.
const ProgramBody* g_body = nullptr;

int trampoline(int argc, char** argv) {
  return (*g_body)(argc, argv);
}

class ScriptedKeys : public machine::HostHooks {
 public:
  explicit ScriptedKeys(std::vector<uint16_t> keys) : keys_(std::move(keys)) {}
  void idle(machine::Machine& m) override {
    if (next_ < keys_.size()) {
      m.push_key(keys_[next_++]);
    } else {
      m.stop(3);
    }
  }
  int left() const { return static_cast<int>(keys_.size() - next_); }

 private:
  std::vector<uint16_t> keys_;
  size_t next_ = 0;
};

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
  if (options.inspect) options.inspect(m);
  return result;
}

}  // namespace

RunResult run_program(const ProgramBody& body, RunOptions options) {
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
