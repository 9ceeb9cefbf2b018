// The whole drill on the emulated machine, everything it reads from the input: the command
// line, the bank (Drel.txt), ZT.def, DREL.def and the keys, cut apart at marker lines in that
// order. Every dump the keys ask for goes through the renderers and the terminal writer; a run
// that waits with no key left ends there.
#include <string>
#include <vector>

#include "drill/driver.h"
#include "machine/config.h"
#include "tests/fuzz/fuzz_input.h"
#include "tests/fuzz/fuzz_machine.h"

namespace {

// Keys the drill answers to; a byte of the key part picks one, bytes from F0h on take the next
// two bytes as any KeyCode, and EFh asks for a dump.
constexpr uint16_t kKeys[] = {
    0x0131, 0x0232, 0x0333, 0x0434, 0x0A30, 0x3A00, 0x3B00, 0x3C00, 0x3D00, 0x3420, 0x0F09,
    0x001B, 0x3F00, 0x6200, 0x6300, 0x6400, 0x6500, 0x6600, 0x6700, 0x6800, 0x6900, 0x6A00,
    0x6B00, 0x4A31, 0x1C0D, 0x0E08, 0x3900, 0x3800, 0x3E00, 0x3600, 0x3700, 0x1E61,
};
constexpr size_t kMostSteps = 300;
constexpr int kMostDumps = 8;

std::vector<host::ScriptStep> steps_of(std::string_view bytes) {
  std::vector<host::ScriptStep> steps;
  int dumps = 0;
  for (size_t i = 0; i < bytes.size() && steps.size() < kMostSteps; ++i) {
    const auto b = static_cast<uint8_t>(bytes[i]);
    host::ScriptStep step;
    if (b == 0xEF) {
      if (++dumps > kMostDumps) continue;
      step.dump = true;
    } else if (b >= 0xF0 && i + 2 < bytes.size()) {
      step.key_code = static_cast<uint16_t>(static_cast<uint8_t>(bytes[i + 1]) << 8 |
                                            static_cast<uint8_t>(bytes[i + 2]));
      i += 2;
    } else {
      step.key_code = kKeys[b % (sizeof kKeys / sizeof kKeys[0])];
    }
    steps.push_back(step);
  }
  return steps;
}

// Drive C: is the host's root: a bank path stays inside the scratch folder, so that a run never
// reads the host's devices (an endless /dev/zero) or files.
bool stays_inside(const std::string& arg) {
  if (arg.find(':') != std::string::npos || arg.find("..") != std::string::npos) return false;
  const bool bank_switch =
      arg.size() > 2 && (arg[0] == '/' || arg[0] == '-') && (arg[1] == 'F' || arg[1] == 'f');
  return !(bank_switch && (arg[2] == '/' || arg[2] == '\\'));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto parts = fuzz::split_parts(data, size, 5);
  fuzz::MachineRun run = fuzz::make_run();
  size_t tail = 0;
  std::string arg;
  const std::string_view line = parts[0];
  for (size_t i = 0; i <= line.size(); ++i) {
    if (i < line.size() && line[i] != ' ' && line[i] != '\0' && line[i] != '\r' &&
        line[i] != '\n') {
      arg += line[i];
      continue;
    }
    if (arg.empty()) continue;
    if (!stays_inside(arg) || tail + 1 + arg.size() > machine::kMaxCommandTail) return -1;
    tail += 1 + arg.size();
    run.args.push_back(arg);
    arg.clear();
  }
  fuzz::clear_scratch_folder();
  const char* names[] = {"Drel.txt", "ZT.def", "DREL.def"};
  for (size_t i = 0; i < 3; ++i) {
    if (!parts[i + 1].empty()) fuzz::write_scratch_file(names[i], parts[i + 1]);
  }
  run.steps = steps_of(parts[4]);
  fuzz::run_program(run, drel_main);
  return 0;
}
