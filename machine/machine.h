// The emulated PC-9801 with MS-DOS of our own. The CPU-facing side (cpu.h) reaches the machine
// that is running a program; this class is the host-facing side: what a monitor, a keyboard,
// a speaker and a debugger see, and the run of one program. Its inside (core.h) belongs to the
// machine's own parts.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "machine/config.h"
#include "machine/display_state.h"
#include "machine/file_record.h"

namespace machine {

class Machine;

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

// What watches a run besides its front end (the learner's record): every key that reaches the
// keyboard buffer, and every time the program finds the buffer empty, just before the front end
// is asked for input. It must not push keys or stop the run.
class RunObserver {
 public:
  virtual ~RunObserver() = default;
  virtual void key_typed(uint16_t key_code) = 0;
  virtual void waiting(Machine& machine) = 0;
};

// Why a run ended.
enum class RunEnd {
  program,      // the program ended: int 21h 4Ch, or its entry returned
  host,         // the front end ended it with Machine::stop
  no_keyboard,  // the program waited for a key and no front end was attached to type one
};

// What Machine::run returns when the run ended without an exit status (RunEnd::no_keyboard).
inline constexpr int kNoExitStatus = -1;

class Core;

class Machine {
 public:
  explicit Machine(MachineConfig config = {});
  ~Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  const MachineConfig& config() const;

  // Loads a program: power-on state, the environment block, the PSP with the command tail made of
  // `args` (joined by blanks), the program's memory block; then calls `entry`, which plays the
  // program's code from its entry point on (crt::start). Returns the exit status: AL of
  // int 21h 4Ch, the status given to stop(), 0 when `entry` returns, or kNoExitStatus when the
  // program waited for a key with no front end attached (run_end() tells which).
  int run(const std::function<void()>& entry, const std::vector<std::string>& args = {});
  // How the last run ended.
  RunEnd run_end() const { return run_end_; }

  // Ends the running program at once with this status (from a host hook).
  [[noreturn]] void stop(int status);
  bool running() const;

  void set_host(HostHooks* host);
  void set_observer(RunObserver* observer);
  void snapshot(DisplaySnapshot& out) const;
  // Changes whenever something that the monitor shows may have changed.
  uint64_t display_version() const;
  // A key typed on the keyboard: into the BIOS buffer (16 keys). False when the buffer is full
  // and the key is lost, as on the real machine. STOP and COPY (scan codes 60h, 61h) are taken
  // by the BIOS itself and put nothing in the buffer.
  bool push_key(uint16_t key_code);
  int keys_waiting() const;
  // One line per port access and interrupt request of the program, or nullptr for none.
  void set_trace(std::ostream* trace);
  // Every byte the program wrote to the console (handles 1 and 2, int 21h 09h), in order.
  const std::string& console_log() const;
  // Emulated time since the run began, advanced by delay loops.
  uint64_t emulated_ns() const;
  // What the program asked MS-DOS to do with files: each open with the host file it resolved to
  // and its result, each read with the position it read from (the last run's, once it ended).
  const FileRecord& file_record() const;

 private:
  friend Core& core_of(Machine& machine);

  std::unique_ptr<Core> core_;
  RunEnd run_end_ = RunEnd::program;
};

// The machine whose program is running now (cpu.h calls reach it); nullptr outside a run.
Machine* current_machine();

}  // namespace machine
