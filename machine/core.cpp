/*
 * Connects a running program to the emulated RAM, hardware and MS-DOS. run() makes a Core the
 * current one, starts the program and calls its entry; port, memory and interrupt requests then
 * arrive here and go on to RAM, Hardware or Dos. A program can end deep inside such a request, so
 * stop() and idle() throw ProgramEnded, which unwinds to run().
 */
#include "machine/core.h"

#include <ostream>

#include "machine/dos.h"
#include "machine/hardware.h"
#include "machine/machine.h"
#include "machine/memory_map.h"
#include "machine/trace.h"

namespace machine {

namespace {

// Set by run() for the length of a program and put back afterwards, so runs may nest.
Core* g_current = nullptr;

// Thrown to end the program's run; caught only by Core::run.
struct ProgramEnded {
  int status;
  RunEnd end;
};

// One iteration of LOOP $ takes 17 clock cycles on an 8 MHz CPU: 2125 ns.
constexpr uint64_t kLoopIterationNs = 2125;

}  // namespace

Core* current_core() {
  return g_current;
}

Core::Core(Machine& owner, MachineConfig config)
    : owner_(owner),
      config_(std::move(config)),
      ram_(1u << 20, 0),
      hardware_(std::make_unique<Hardware>(*this)),
      dos_(std::make_unique<Dos>(*this)) {
  // Left to the body, when all members, dos_ included, have been constructed.
  hardware_->power_on();
}

Core::~Core() {
  if (g_current == this) g_current = nullptr;
}

Core::RunResult Core::run(const std::function<void()>& entry,
                          const std::vector<std::string>& args) {
  Core* previous = g_current;
  g_current = this;
  running_ = true;
  RunResult result;
  try {
    dos_->start_program(args);
    entry();
  } catch (const ProgramEnded& ended) {
    result = {ended.status, ended.end};
  }
  // Reached by a normal return, with status 0, and by ProgramEnded alike, while this Core is still
  // current.
  dos_->end_program();
  running_ = false;
  g_current = previous;
  return result;
}

void Core::stop(int status, RunEnd end) {
  throw ProgramEnded{status, end};
}

void Core::out(uint16_t port, uint8_t value) {
  if (trace_) trace_port_out(*trace_, port, value);
  hardware_->out(port, value);
}

uint8_t Core::in(uint16_t port) {
  // Read before tracing, since the trace needs the value; out() can trace first.
  uint8_t value = hardware_->in(port);
  if (trace_) trace_port_in(*trace_, port, value);
  return value;
}

void Core::interrupt(uint8_t vector, Regs& regs) {
  Regs before = regs;
  std::string text;
  // Taken before the call because the handler may change the registers and the memory they point
  // to.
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

void Core::delay(uint32_t iterations) {
  // The constant makes the product 64 bits wide: 65536 iterations add 139,264,000 ns.
  emulated_ns_ += iterations * kLoopIterationNs;
}

uint8_t Core::read8(uint32_t linear) {
  linear &= 0xFFFFF;
  switch (memory_span(linear).area) {
    case MemoryArea::kcg_window:
    case MemoryArea::plane:
      return hardware_->mem_read(linear);
    case MemoryArea::text_attributes:
      // Attributes exist only at even addresses.
      if (linear & 1) return 0xFF;
      break;
    default:
      break;
  }
  return ram_[linear];
}

void Core::write8(uint32_t linear, uint8_t value) {
  linear &= 0xFFFFF;
  switch (memory_span(linear).area) {
    case MemoryArea::ram:
      ram_[linear] = value;
      return;
    case MemoryArea::text_attributes:
      if (linear & 1) return;
      [[fallthrough]];
    case MemoryArea::text_codes:
      // The display version rises only when a text byte really changes, so rewriting the same
      // screen does not count as a change.
      if (ram_[linear] != value) mark_display_changed();
      ram_[linear] = value;
      return;
    case MemoryArea::kcg_window:
    case MemoryArea::plane:
      hardware_->mem_write(linear, value);
      return;
    case MemoryArea::rom:
      return;
  }
}

uint16_t Core::read16(uint16_t seg, uint16_t off) {
  uint8_t lo = read8(linear(seg, off));
  // The offset wraps within the segment: a word at FFFFh takes its high byte from offset 0000h.
  uint8_t hi = read8(linear(seg, static_cast<uint16_t>(off + 1)));
  return static_cast<uint16_t>(lo | (hi << 8));
}

void Core::write16(uint16_t seg, uint16_t off, uint16_t value) {
  write8(linear(seg, off), static_cast<uint8_t>(value));
  write8(linear(seg, static_cast<uint16_t>(off + 1)), static_cast<uint8_t>(value >> 8));
}

void Core::idle() {
  // The observer is told first, since neither branch below is sure to return.
  if (observer_) observer_->waiting(owner_);
  if (host_) {
    host_->idle(owner_);
  } else {
    // Nobody can type: the program would wait for ever. The host says so and picks the status.
    throw ProgramEnded{kNoExitStatus, RunEnd::no_keyboard};
  }
}

void Core::buzzer_event(bool on) {
  if (host_) host_->buzzer(on, emulated_ns_);
}

}  // namespace machine
