// A keyboard that types a list of keys: one key each time the program finds the BIOS buffer
// empty, and, once the list is used up, the end of the run with the status drel's headless front
// end gives when its key script runs out. For tests and benchmarks alike (it needs no gtest).
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "machine/key_codes.h"
#include "machine/machine.h"

namespace test_support {

class ScriptedKeys : public machine::HostHooks {
 public:
  ScriptedKeys() = default;
  explicit ScriptedKeys(std::vector<KeyCode> keys) : keys(std::move(keys)) {}

  void idle(machine::Machine& m) override;
  // The keys of the list not typed yet.
  int left() const { return static_cast<int>(keys.size() - next_); }

  std::vector<KeyCode> keys;
  // False: a used-up list leaves the program waiting (a poll returns empty).
  bool stop_when_out = true;

 private:
  size_t next_ = 0;
};

}  // namespace test_support
