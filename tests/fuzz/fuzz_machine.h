// One run of a program on a fresh emulated machine for a fuzz target: drive A: is a scratch
// folder of the process, keys come from a bounded script, and every dump the script asks for
// goes through the renderers and the terminal writer as a front end's would. A program that waits
// with no key left ends the run with kExitKeysRanOut.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/headless/key_script.h"
#include "machine/config.h"

namespace fuzz {

// The scratch folder of this process (made once, emptied by clear_scratch_folder).
const std::string& scratch_folder();
void clear_scratch_folder();
// Writes a file into the scratch folder (name without folders).
void write_scratch_file(const std::string& name, std::string_view bytes);

struct MachineRun {
  machine::MachineConfig config;  // drive A: and the current directory: the scratch folder
  std::vector<std::string> args;
  std::vector<host::ScriptStep> steps;  // keys, and dumps taken at the next wait
  int status = 0;
  std::string console;  // what the program wrote to the console
};

MachineRun make_run();
// Runs `main` through the C runtime's start-up; fills status and console.
void run_program(MachineRun& run, int (*main)(int, char**));

}  // namespace fuzz
