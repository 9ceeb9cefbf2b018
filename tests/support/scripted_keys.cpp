/*
 * Each idle call types the next key, or stops the machine when none is left and stop_when_out is
 * set.
 */
#include "tests/support/scripted_keys.h"

#include "base/exit_status.h"

namespace test_support {

void ScriptedKeys::idle(machine::Machine& m) {
  if (next_ < keys.size()) {
    m.push_key(keys[next_++]);
  } else if (stop_when_out) {
    m.stop(host::kExitKeysRanOut);
  }
}

}  // namespace test_support
