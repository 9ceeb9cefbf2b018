// The trace: one line per port access and interrupt request of the program.
//   out 7C C0
//   in A9 -> 3F
//   int 21 AX=3D00 BX=0000 CX=0000 DX=0120 DS=0B20 ES=0B20 -> AX=0005 BX=0000 CX=0000 DX=0120
//   ES=0B20 CF=0 ZF=0 "A:\x5CZT.def"
//   int 21 AX=4C00 BX=0000 CX=0000 DX=0000 DS=0B20 ES=0B20 -> program ended
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "machine/regs.h"

namespace machine {

class Core;

void trace_port_out(std::ostream& out, uint16_t port, uint8_t value);
void trace_port_in(std::ostream& out, uint16_t port, uint8_t value);
void trace_interrupt(std::ostream& out, uint8_t vector, const Regs& before, const Regs& after,
                     const std::string& text);
// A request that did not come back: the program ended inside it (int 21h 4Ch, or a wait for a
// key that the front end ended).
void trace_interrupt_ended(std::ostream& out, uint8_t vector, const Regs& before,
                           const std::string& text);
// The text a request takes (a path at DS:DX, a "$"-ended string, the bytes of a write), read
// before the request runs, with control bytes, '"' and '\' written as \xHH; empty for others.
std::string trace_argument(Core& machine, uint8_t vector, const Regs& regs);

}  // namespace machine
