// The inside of the emulated machine: RAM and its memory map, the hardware and BIOS, MS-DOS, and
// the link to the front end. Only the machine's own parts and its tests use it; a program reaches
// it through cpu.h, a front end through machine.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "machine/config.h"
#include "machine/machine.h"
#include "machine/regs.h"

namespace machine {

class Hardware;
class Dos;

class Core {
 public:
  // `owner` is the host-facing machine this is the inside of (the one the front end's hooks get).
  Core(Machine& owner, MachineConfig config);
  ~Core();
  Core(const Core&) = delete;
  Core& operator=(const Core&) = delete;

  const MachineConfig& config() const { return config_; }
  Machine& owner() { return owner_; }

  // Machine::run: the program's run on this machine, made the current one meanwhile.
  struct RunResult {
    int status = 0;
    RunEnd end = RunEnd::program;
  };
  RunResult run(const std::function<void()>& entry, const std::vector<std::string>& args);

  // ---- the CPU-facing side lands here (see cpu.h) ----
  void out(uint16_t port, uint8_t value);
  uint8_t in(uint16_t port);
  void interrupt(uint8_t vector, Regs& regs);
  bool interrupt_flag = true;
  void delay(uint32_t iterations);

  // ---- for the machine's own parts ----
  uint8_t read8(uint32_t linear);
  void write8(uint32_t linear, uint8_t value);
  uint16_t read16(uint16_t seg, uint16_t off);
  void write16(uint16_t seg, uint16_t off, uint16_t value);
  // Whole transfers of n bytes (fill_words: n words) at seg:off, the offset wrapping at 16 bits
  // and the linear address at 20, with the effect of the same bytes read or written one by one
  // in ascending order: the address map is looked up once per area the transfer crosses, and
  // plain memory, text VRAM and the graphics planes move as one copy (the planes byte by byte
  // while the GRCG is on).
  void read_block(uint16_t seg, uint16_t off, uint8_t* dst, size_t n);
  void write_block(uint16_t seg, uint16_t off, const uint8_t* src, size_t n);
  void fill_words(uint16_t seg, uint16_t off, uint16_t value, size_t n);
  static uint32_t linear(uint16_t seg, uint16_t off) {
    return ((static_cast<uint32_t>(seg) << 4) + off) & 0xFFFFF;
  }
  // Plain RAM without the memory map (the BIOS and MS-DOS touching their own work areas).
  uint8_t* ram() { return ram_.data(); }
  Hardware& hardware() { return *hardware_; }
  Dos& dos() { return *dos_; }
  // The program waits on an empty keyboard: ask the front end (may not return: stop()). With no
  // front end attached nobody can type, and the run ends (RunEnd::no_keyboard).
  void idle();
  // Ends the running program at once with this status (int 21h 4Ch; the host's Machine::stop).
  [[noreturn]] void stop(int status, RunEnd end = RunEnd::program);
  void mark_display_changed() { ++display_version_; }
  void buzzer_event(bool on);
  void log_console(const char* data, size_t n) { console_log_.append(data, n); }
  std::ostream* trace() { return trace_; }

 private:
  friend class Machine;  // the host-facing side reads and sets the rest

  Machine& owner_;
  MachineConfig config_;
  std::vector<uint8_t> ram_;
  std::unique_ptr<Hardware> hardware_;
  std::unique_ptr<Dos> dos_;
  HostHooks* host_ = nullptr;
  RunObserver* observer_ = nullptr;
  std::ostream* trace_ = nullptr;
  std::string console_log_;
  uint64_t display_version_ = 0;
  uint64_t emulated_ns_ = 0;
  bool running_ = false;
};

// The inside of a machine.
Core& core_of(Machine& machine);

// The inside of the machine whose program is running now (cpu.h calls reach it); nullptr outside
// a run.
Core* current_core();

}  // namespace machine
