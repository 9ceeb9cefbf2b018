#include "machine/machine.h"

#include <cstdio>
#include <ostream>

#include "machine/dos.h"
#include "machine/hardware.h"
#include "machine/trace.h"

namespace machine {

namespace {

Machine* g_current = nullptr;

// Thrown to end the program's run; caught only by Machine::run.
struct ProgramEnded {
  int status;
};

// One iteration of LOOP $ takes 17 clock cycles on an 8 MHz CPU: 2125 ns.
constexpr uint64_t kLoopIterationNs = 2125;

}  // namespace

Machine* current_machine() {
  return g_current;
}

Machine::Machine(MachineConfig config)
    : config_(std::move(config)),
      ram_(1u << 20, 0),
      hardware_(std::make_unique<Hardware>(*this)),
      dos_(std::make_unique<Dos>(*this)) {
  hardware_->power_on();
}

Machine::~Machine() {
  if (g_current == this) g_current = nullptr;
}

int Machine::run(const std::function<void()>& entry, const std::vector<std::string>& args) {
  Machine* previous = g_current;
  g_current = this;
  running_ = true;
  int status = 0;
  try {
    dos_->start_program(args);
    entry();
  } catch (const ProgramEnded& ended) {
    status = ended.status;
  }
  dos_->end_program();
  running_ = false;
  g_current = previous;
  return status;
}

void Machine::stop(int status) {
  throw ProgramEnded{status};
}

void Machine::snapshot(DisplaySnapshot& out) const {
  hardware_->snapshot(out);
}

bool Machine::push_key(uint16_t key_code) {
  return hardware_->push_key(key_code);
}

int Machine::keys_waiting() const {
  return hardware_->keys_waiting();
}

void Machine::out(uint16_t port, uint8_t value) {
  if (trace_) trace_port_out(*trace_, port, value);
  hardware_->out(port, value);
}

uint8_t Machine::in(uint16_t port) {
  uint8_t value = hardware_->in(port);
  if (trace_) trace_port_in(*trace_, port, value);
  return value;
}

void Machine::interrupt(uint8_t vector, Regs& regs) {
  Regs before = regs;
  std::string text;
  if (trace_) text = trace_argument(*this, vector, regs);
  try {
    switch (vector) {
      case 0x18:
        hardware_->int18(regs);
        break;
      case 0x21:
        dos_->int21(regs);
        break;
      case 0xDC:
        dos_->intDC(regs);
        break;
      default:
        // No handler of ours: the vector points at an IRET.
        break;
    }
  } catch (const ProgramEnded&) {
    // The request does not come back, but the trace still shows that it was made.
    if (trace_) trace_interrupt_ended(*trace_, vector, before, text);
    throw;
  }
  if (trace_) trace_interrupt(*trace_, vector, before, regs, text);
}

void Machine::delay(uint32_t iterations) {
  emulated_ns_ += iterations * kLoopIterationNs;
}

uint8_t Machine::read8(uint32_t linear) {
  linear &= 0xFFFFF;
  if (Hardware::maps(linear)) return hardware_->mem_read(linear);
  // Text attribute plane: only the even byte of each word exists.
  if (linear >= 0xA2000 && linear < 0xA4000 && (linear & 1)) return 0xFF;
  return ram_[linear];
}

void Machine::write8(uint32_t linear, uint8_t value) {
  linear &= 0xFFFFF;
  if (Hardware::maps(linear)) {
    hardware_->mem_write(linear, value);
    return;
  }
  if (linear >= 0xA0000 && linear < 0xA4000) {
    if (linear >= 0xA2000 && (linear & 1)) return;
    if (ram_[linear] != value) mark_display_changed();
  }
  // The BIOS ROM and the unmapped area above the graphics planes are read-only.
  if (linear >= 0xE8000) return;
  ram_[linear] = value;
}

uint16_t Machine::read16(uint16_t seg, uint16_t off) {
  uint8_t lo = read8(linear(seg, off));
  uint8_t hi = read8(linear(seg, static_cast<uint16_t>(off + 1)));
  return static_cast<uint16_t>(lo | (hi << 8));
}

void Machine::write16(uint16_t seg, uint16_t off, uint16_t value) {
  write8(linear(seg, off), static_cast<uint8_t>(value));
  write8(linear(seg, static_cast<uint16_t>(off + 1)), static_cast<uint8_t>(value >> 8));
}

void Machine::idle() {
  if (host_) {
    host_->idle(*this);
  } else {
    // Nobody can type: the program would wait for ever.
    std::fputs("drel: the program waits for a key and no keyboard is attached\n", stderr);
    stop(3);
  }
}

void Machine::buzzer_event(bool on) {
  if (host_) host_->buzzer(on, emulated_ns_);
}

}  // namespace machine
