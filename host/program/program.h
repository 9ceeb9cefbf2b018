// The DOS program that drel runs, DREL.EXE, started as MS-DOS starts it.
#pragma once

namespace host {

// The entry of Machine::run for drel: the C runtime's start-up with the drill's main. This is
// the host's one way past the machine's host-facing side (the README's Development section).
[[noreturn]] void start_program();

}  // namespace host
