#include "tests/fuzz/fuzz_machine.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "base/exit_status.h"
#include "crt/startup.h"
#include "host/frontend/console_echo.h"
#include "host/terminal/screen_writer.h"
#include "machine/machine.h"
#include "render/frame.h"
#include "render/terminal_cells.h"
#include "render/text_dump.h"

namespace fuzz {

namespace {

// What the headless front end does at the wait after a `dump` step: the text dump, the picture
// and the terminal's update (in the three colour modes by turns).
class ScriptedFrontend : public machine::HostHooks {
 public:
  explicit ScriptedFrontend(const std::vector<host::ScriptStep>& steps) : steps_(steps) {}

  void idle(machine::Machine& m) override {
    while (next_ < steps_.size() && steps_[next_].dump) {
      ++next_;
      dump(m);
    }
    if (next_ >= steps_.size()) {
      // As the headless front end ends a run whose key script ran out.
      stopped_ = true;
      m.stop(host::kExitKeysRanOut);
    }
    m.push_key(steps_[next_++].key_code);
  }

  bool stopped() const { return stopped_; }

  void dump(machine::Machine& m) {
    m.snapshot(*snapshot_);
    std::string text = render::text_dump(*snapshot_, ++dumps_);
    render::render_frame(*snapshot_, *frame_);
    render::terminal_cells(*snapshot_, *cells_);
    std::string bytes = writers_[dumps_ % 3].update(*cells_);
    sink_ += text.size() + bytes.size();
  }

 private:
  const std::vector<host::ScriptStep>& steps_;
  size_t next_ = 0;
  bool stopped_ = false;
  int dumps_ = 0;
  size_t sink_ = 0;
  std::unique_ptr<machine::DisplaySnapshot> snapshot_ =
      std::make_unique<machine::DisplaySnapshot>();
  std::unique_ptr<render::TerminalScreen> cells_ = std::make_unique<render::TerminalScreen>();
  std::unique_ptr<render::Frame> frame_ = std::make_unique<render::Frame>();
  host::ScreenWriter writers_[3] = {host::ScreenWriter(host::ColourMode::direct),
                                    host::ScreenWriter(host::ColourMode::indexed256),
                                    host::ScreenWriter(host::ColourMode::basic8)};
};

int (*g_main)(int, char**) = nullptr;

}  // namespace

const std::string& scratch_folder() {
  static const std::string folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "drel-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    // Removed when the process ends normally (a crash leaves it for the report).
    static const std::string removed = pattern;
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(removed, ec);
    });
    return pattern;
  }();
  return folder;
}

void clear_scratch_folder() {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(scratch_folder(), ec)) {
    std::filesystem::remove_all(entry.path(), ec);
  }
}

void write_scratch_file(const std::string& name, std::string_view bytes) {
  std::ofstream out(scratch_folder() + "/" + name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

MachineRun make_run() {
  MachineRun run;
  run.config.program_dir = scratch_folder();
  run.config.current_dir = scratch_folder();
  run.config.fixed_clock = machine::TimeOfDay{10, 20, 30, 0};
  return run;
}

void run_program(MachineRun& run, int (*main)(int, char**)) {
  machine::Machine m(run.config);
  ScriptedFrontend frontend(run.steps);
  m.set_host(&frontend);
  g_main = main;
  run.status = m.run([] { crt::start(g_main); }, run.args);
  run.console = m.console_log();
  // As drel does after a run that failed on its own: the console's text echoed on standard error.
  if (run.status != 0 && !frontend.stopped()) host::echo_console(run.console);
}

}  // namespace fuzz
