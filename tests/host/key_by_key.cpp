/*
 * Runs the drill on a machine whose host hook, called when the machine is idle, records what
 * `write` makes of the screen and then hands over the next key, and builds a bank of questions for
 * such runs.
 */
#include "tests/host/key_by_key.h"

#include <cstdio>
#include <memory>

#include "host/program/program.h"
#include "machine/machine.h"

namespace host_test {

namespace {

class Recorder : public machine::HostHooks {
 public:
  Recorder(std::vector<uint16_t> keys,
           const std::function<std::string(const machine::DisplaySnapshot&)>& write)
      : keys_(std::move(keys)), write_(write) {}
  void idle(machine::Machine& m) override {
    auto snapshot = std::make_unique<machine::DisplaySnapshot>();
    m.snapshot(*snapshot);
    // Taken before the next key goes in, so this entry shows what the keys so far have done.
    bytes.push_back(write_(*snapshot));
    if (next_ == keys_.size()) m.stop(0);
    m.push_key(keys_[next_++]);
  }
  std::vector<std::string> bytes;

 private:
  std::vector<uint16_t> keys_;
  size_t next_ = 0;
  // A reference: the caller's function has to outlive the recorder.
  const std::function<std::string(const machine::DisplaySnapshot&)>& write_;
};

}  // namespace

std::vector<std::string> bytes_per_key(
    const std::vector<std::string>& args, std::vector<uint16_t> keys,
    const std::function<std::string(const machine::DisplaySnapshot&)>& write) {
  machine::MachineConfig config;
  config.program_dir = DREL_SOURCE_DATA_DIR;
  config.fixed_clock = machine::TimeOfDay{10, 20, 30, 0};
  machine::Machine m(config);
  Recorder recorder(std::move(keys), write);
  m.set_host(&recorder);
  m.run([] { host::start_program(); }, args);
  return recorder.bytes;
}

std::string same_text_bank() {
  // Pads short text and cuts long text to 40 characters, then ends the line with CR LF.
  auto line = [](std::string text) {
    text.resize(40, ' ');
    return text + "\r\n";
  };
  std::string bank = line("Bank");
  for (int q = 1; q <= 24; ++q) {
    char header[16];
    // Two digits keep the headers equally long: q = 7 gives ?Q07.1.
    std::snprintf(header, sizeof header, "?Q%02d.1", q);
    bank += line(header) + line("Which is right?") + line("(1) this") + line("(2) that");
    bank += line("--" + std::string(37, ' ') + "-");
  }
  return bank;
}

}  // namespace host_test
