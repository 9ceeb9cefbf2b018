// A fresh machine for a test of the hardware, with a host that types keys when the program finds
// the keyboard empty and records the buzzer. run() plays the test's body as the program, so that
// the CPU-facing calls (outp, inp, peekb, int86...) reach this machine.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "machine/config.h"
#include "machine/core.h"
#include "machine/cpu.h"
#include "machine/hardware.h"
#include "machine/machine.h"
#include "tests/support/scripted_keys.h"

namespace machine_test {

// The scripted keyboard, counting the idle calls and recording the buzzer.
class RecordingHost : public test_support::ScriptedKeys {
 public:
  int idles = 0;
  std::vector<bool> buzzer_events;

  void idle(machine::Machine& m) override {
    ++idles;
    ScriptedKeys::idle(m);
  }
  void buzzer(bool on, uint64_t) override { buzzer_events.push_back(on); }
};

struct TestMachine {
  explicit TestMachine(machine::MachineConfig config = {}) : m(std::move(config)) {
    m.set_host(&host);
  }
  int run(const std::function<void()>& body) { return m.run(body); }
  // The machine's inside, for what a test checks or sets beneath the two faces.
  machine::Core& core() { return machine::core_of(m); }
  std::unique_ptr<machine::DisplaySnapshot> snap() const {
    auto s = std::make_unique<machine::DisplaySnapshot>();
    m.snapshot(*s);
    return s;
  }

  machine::Machine m;
  RecordingHost host;
};

inline machine::Regs int18(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
  machine::Regs r;
  r.ax = ax;
  r.bx = bx;
  r.cx = cx;
  r.dx = dx;
  machine::int86(0x18, r);
  return r;
}

}  // namespace machine_test
