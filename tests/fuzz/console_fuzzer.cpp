// The emulated MS-DOS console fed any bytes (text, Shift-JIS, escape sequences), on a machine
// whose start-up state the first byte chooses; the screen then goes through the renderers and
// the terminal writer, and the console's text is echoed as drel echoes it after a failure.
#include <string_view>

#include "crt/dos_calls.h"
#include "machine/cpu.h"
#include "tests/fuzz/fuzz_machine.h"

namespace {

std::string_view g_text;

int write_console(int, char**) {
  // In pieces, as a program's separate writes would come.
  std::string_view rest = g_text;
  while (!rest.empty()) {
    const size_t n = rest.size() < 97 ? rest.size() : 97;
    crt::dos::write(1, rest.data(), n);
    rest.remove_prefix(n);
  }
  // A wait for a key (int 18h, AH = 0), where the front end takes its dump.
  machine::Regs regs;
  machine::int86(0x18, regs);
  return 1;  // a failed run, whose console is echoed
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  fuzz::MachineRun run = fuzz::make_run();
  const uint8_t setup = data[0];
  run.config.start_in_20_rows = (setup & 1) != 0;
  run.config.crt_extension = (setup & 6) == 2   ? machine::CrtExtension::sig_c0a3
                             : (setup & 6) == 4 ? machine::CrtExtension::sig_5454
                                                : machine::CrtExtension::none;
  g_text = std::string_view(reinterpret_cast<const char*>(data + 1), size - 1);
  run.steps = {host::ScriptStep{true, 0}};
  fuzz::run_program(run, write_console);
  return 0;
}
