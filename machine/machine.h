// The emulated PC-9801 with MS-DOS of our own. The CPU-facing side (cpu.h) reaches the machine
// that is running a program; this class is the host-facing side: what a monitor, a keyboard,
// a speaker and a debugger see, and the run of one program.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "machine/config.h"
#include "machine/display_state.h"
#include "machine/regs.h"

namespace machine {

class Machine;
class Hardware;
class Dos;

// What a front end does for the machine. idle() is called whenever the program finds the
// keyboard buffer empty (a poll, or a wait for a key): the front end may wait a little for
// input, push keys with Machine::push_key, take a dump, or end the run with Machine::stop.
class HostHooks {
 public:
  virtual ~HostHooks() = default;
  virtual void idle(Machine& machine) = 0;
  // The buzzer went on or off at an emulated time (nanoseconds since the run began).
  virtual void buzzer(bool /*on*/, uint64_t /*emulated_ns*/) {}
};

class Machine {
 public:
  explicit Machine(MachineConfig config = {});
  ~Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  const MachineConfig& config() const { return config_; }

  // Loads a program: power-on state, the environment block, the PSP with the command tail made of
  // `args` (joined by blanks), the program's memory block; then calls `entry`, which plays the
  // program's code from its entry point on (crt::start). Returns the exit status: AL of
  // int 21h 4Ch, the status given to stop(), or 0 when `entry` returns.
  int run(const std::function<void()>& entry, const std::vector<std::string>& args = {});

  // Ends the running program at once with this status (from a host hook or from int 21h 4Ch).
  [[noreturn]] void stop(int status);
  bool running() const { return running_; }

  // ---- host-facing side ----
  void set_host(HostHooks* host) { host_ = host; }
  void snapshot(DisplaySnapshot& out) const;
  // Changes whenever something that the monitor shows may have changed.
  uint64_t display_version() const { return display_version_; }
  // A key typed on the keyboard: into the BIOS buffer (16 keys). False when the buffer is full
  // and the key is lost, as on the real machine. STOP and COPY (scan codes 60h, 61h) are taken
  // by the BIOS itself and put nothing in the buffer.
  bool push_key(uint16_t key_code);
  int keys_waiting() const;
  // One line per port access and interrupt request of the program, or nullptr for none.
  void set_trace(std::ostream* trace) { trace_ = trace; }
  // Every byte the program wrote to the console (handles 1 and 2, int 21h 09h), in order.
  const std::string& console_log() const { return console_log_; }
  // Emulated time since the run began, advanced by delay loops.
  uint64_t emulated_ns() const { return emulated_ns_; }

  // ---- the CPU-facing side lands here (see cpu.h) ----
  void out(uint16_t port, uint8_t value);
  uint8_t in(uint16_t port);
  void interrupt(uint8_t vector, Regs& regs);
  bool interrupt_flag = true;
  void delay(uint32_t iterations);

  // ---- for the machine's own parts and for tests ----
  uint8_t read8(uint32_t linear);
  void write8(uint32_t linear, uint8_t value);
  uint16_t read16(uint16_t seg, uint16_t off);
  void write16(uint16_t seg, uint16_t off, uint16_t value);
  static uint32_t linear(uint16_t seg, uint16_t off) {
    return ((static_cast<uint32_t>(seg) << 4) + off) & 0xFFFFF;
  }
  // Plain RAM without the memory map (the BIOS and MS-DOS touching their own work areas).
  uint8_t* ram() { return ram_.data(); }
  Hardware& hardware() { return *hardware_; }
  Dos& dos() { return *dos_; }
  // The program waits on an empty keyboard: ask the front end (may not return: stop()).
  void idle();
  void mark_display_changed() { ++display_version_; }
  void buzzer_event(bool on);
  void log_console(const char* data, size_t n) { console_log_.append(data, n); }
  std::ostream* trace() { return trace_; }

 private:
  MachineConfig config_;
  std::vector<uint8_t> ram_;
  std::unique_ptr<Hardware> hardware_;
  std::unique_ptr<Dos> dos_;
  HostHooks* host_ = nullptr;
  std::ostream* trace_ = nullptr;
  std::string console_log_;
  uint64_t display_version_ = 0;
  uint64_t emulated_ns_ = 0;
  bool running_ = false;
};

// The machine whose program is running now (cpu.h calls reach it); nullptr outside a run.
Machine* current_machine();

}  // namespace machine
