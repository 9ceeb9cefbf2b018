// Runs a small program of a test's own on a fresh emulated machine, through the C runtime's
// start-up, with keys to type and a trace, and hands back what the machine shows afterwards.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "machine/config.h"
#include "machine/display_state.h"
#include "machine/key_codes.h"
#include "machine/machine.h"

namespace test_support {

using ProgramBody = std::function<int(int argc, char** argv)>;

struct RunResult {
  int status = 0;
  std::string trace;    // the machine's trace of the run
  std::string console;  // every byte written to the console
  std::unique_ptr<machine::DisplaySnapshot> screen = std::make_unique<machine::DisplaySnapshot>();
  int keys_left = 0;  // keys of the list that the program did not take
};

struct RunOptions {
  machine::MachineConfig config;
  std::vector<std::string> args;  // the command line after the program's name
  std::vector<KeyCode> keys;      // typed one at a time, whenever the buffer is found empty
  bool trace = false;
  // Called once the run has ended, with the machine still there (for memory and ports).
  std::function<void(machine::Machine&)> inspect;
};

// Runs `body` as the program's main. When the program waits and no key is left, the run ends
// with status 3.
RunResult run_program(const ProgramBody& body, RunOptions options = {});

// Runs `body` inside the machine without the C runtime (for machine-level tests).
RunResult run_raw(const std::function<void()>& body, RunOptions options = {});

}  // namespace test_support
