// Minimal MS-DOS: int 21h 4Ch only. (Being replaced by the full MS-DOS of our own.)
#include "machine/dos.h"

#include "machine/machine.h"

namespace machine {

struct Dos::State {};

Dos::Dos(Machine& machine) : machine_(machine), state_(new State) {}
Dos::~Dos() { delete state_; }
void Dos::start_program(const std::vector<std::string>&) {}
void Dos::end_program() {}

void Dos::int21(Regs& r) {
  switch (r.ah()) {
    case 0x4C:
      machine_.stop(r.al());
    default:
      r.cf = true;
      r.ax = 1;
      break;
  }
}

void Dos::intDC(Regs&) {}
void Dos::console_write(const char* data, size_t n) { machine_.log_console(data, n); }
uint16_t Dos::psp_segment() const { return 0; }

}  // namespace machine
