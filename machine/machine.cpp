/*
 * Passes the front end's calls on to the Core that each Machine owns; the only state kept beside
 * it is how the last run ended.
 */
#include "machine/machine.h"

#include "machine/core.h"
#include "machine/dos.h"
#include "machine/hardware.h"

namespace machine {

Machine::Machine(MachineConfig config) : core_(std::make_unique<Core>(*this, std::move(config))) {}

// Defined here, where core.h makes Core a complete type, because unique_ptr cannot delete an
// incomplete one.
Machine::~Machine() = default;

Core& core_of(Machine& machine) {
  return *machine.core_;
}

Machine* current_machine() {
  Core* core = current_core();
  return core ? &core->owner() : nullptr;
}

const MachineConfig& Machine::config() const {
  return core_->config();
}

int Machine::run(const std::function<void()>& entry, const std::vector<std::string>& args) {
  const Core::RunResult result = core_->run(entry, args);
  // Written only after the core returns, so during a run, or if an exception leaves it, run_end()
  // still gives the earlier value.
  run_end_ = result.end;
  return result.status;
}

void Machine::stop(int status) {
  core_->stop(status, RunEnd::host);
}

bool Machine::running() const {
  return core_->running_;
}

void Machine::set_host(HostHooks* host) {
  core_->host_ = host;
}

void Machine::set_observer(RunObserver* observer) {
  core_->observer_ = observer;
}

void Machine::snapshot(DisplaySnapshot& out) const {
  core_->hardware_->snapshot(out);
}

uint64_t Machine::display_version() const {
  return core_->display_version_;
}

bool Machine::push_key(uint16_t key_code) {
  const bool pushed = core_->hardware_->push_key(key_code);
  // A key the hardware refuses is not reported, so the observer's record holds no lost keys;
  // having no observer is allowed.
  if (pushed && core_->observer_) core_->observer_->key_typed(key_code);
  return pushed;
}

int Machine::keys_waiting() const {
  return core_->hardware_->keys_waiting();
}

void Machine::set_trace(std::ostream* trace) {
  core_->trace_ = trace;
}

const std::string& Machine::console_log() const {
  return core_->console_log_;
}

uint64_t Machine::emulated_ns() const {
  return core_->emulated_ns_;
}

const FileRecord& Machine::file_record() const {
  return core_->dos().file_record();
}

}  // namespace machine
