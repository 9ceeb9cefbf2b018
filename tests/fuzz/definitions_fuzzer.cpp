// The definition-file reader on the emulated machine: ZT.def and DREL.def from the input, the
// framework's switches from it, then the framework's settings read and keys of the input
// looked up. Input: ZT.def, DREL.def, the command line and the keys (one a line), cut apart at
// marker lines.
#include <cstring>
#include <string>
#include <vector>

#include "framework/definitions.h"
#include "framework/startup.h"
#include "tests/fuzz/fuzz_input.h"
#include "tests/fuzz/fuzz_machine.h"

namespace {

std::vector<std::string> g_keys;

int read_and_look_up(int argc, char** argv) {
  set_framework_defaults();
  parse_framework_options(static_cast<int16_t>(argc), argv);
  locate_program_files();
  locate_definition_dir();
  read_definitions();
  for (const std::string& key : g_keys) {
    char text[kKeyTextSize];
    get_key_text(key.c_str(), text);
    if (std::strlen(text) >= kKeyTextSize) __builtin_trap();
    get_key_number(key.c_str());
    char value[kKeyValueSize];
    for (const DefinitionFile* file : {&shared_definitions, &program_definitions}) {
      if (file->block != 0 && find_key(file->block, key.c_str(), value) != 0 &&
          std::strlen(value) >= kKeyValueSize) {
        __builtin_trap();
      }
    }
  }
  release_definitions();
  return 0;
}

std::vector<std::string> words(std::string_view text, char separator, size_t most) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start <= text.size() && out.size() < most) {
    size_t end = text.find(separator, start);
    if (end == std::string_view::npos) end = text.size();
    if (end > start) out.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto parts = fuzz::split_parts(data, size, 4);
  fuzz::clear_scratch_folder();
  if (!parts[0].empty()) fuzz::write_scratch_file("ZT.def", parts[0]);
  if (!parts[1].empty()) fuzz::write_scratch_file("DREL.def", parts[1]);
  fuzz::MachineRun run = fuzz::make_run();
  for (std::string& arg : words(parts[2], ' ', 8)) {
    if (arg.find('\0') == std::string::npos && arg.size() < 16) run.args.push_back(arg);
  }
  g_keys.clear();
  for (std::string& key : words(parts[3], '\n', 16)) {
    // A key is a C string of the program: no zero byte inside, and a sensible length.
    if (key.find('\0') == std::string::npos && key.size() <= 40) g_keys.push_back(key);
  }
  fuzz::run_program(run, read_and_look_up);
  return 0;
}
