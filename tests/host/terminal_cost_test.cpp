// What the terminal front end writes for the drill's keys: the drill runs on a machine in this
// process, and after each key the screen goes through the cells and the writer as the front end
// does it.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "host/program/program.h"
#include "host/terminal/screen_writer.h"
#include "machine/machine.h"
#include "render/terminal_cells.h"

namespace {

// Types the keys one at a time; before each, the bytes the writer needs for the screen.
class Recorder : public machine::HostHooks {
 public:
  Recorder(std::vector<uint16_t> keys, host::ColourMode mode, host::AmbiguousWidth width)
      : keys_(std::move(keys)), writer_(mode) {
    writer_.set_ambiguous_width(width);
  }
  void idle(machine::Machine& m) override {
    auto snapshot = std::make_unique<machine::DisplaySnapshot>();
    m.snapshot(*snapshot);
    auto screen = std::make_unique<render::TerminalScreen>();
    render::terminal_cells(*snapshot, *screen);
    bytes.push_back(writer_.update(*screen));
    if (next_ == keys_.size()) m.stop(0);
    m.push_key(keys_[next_++]);
  }
  std::vector<std::string> bytes;  // [0] the first screen, [n] after key n

 private:
  std::vector<uint16_t> keys_;
  size_t next_ = 0;
  host::ScreenWriter writer_;
};

std::vector<std::string> run(const std::vector<std::string>& args, std::vector<uint16_t> keys,
                             host::ColourMode mode,
                             host::AmbiguousWidth width = host::AmbiguousWidth::unknown) {
  machine::MachineConfig config;
  config.program_dir = DREL_SOURCE_DATA_DIR;
  config.fixed_clock = machine::TimeOfDay{10, 20, 30, 0};
  machine::Machine m(config);
  Recorder recorder(std::move(keys), mode, width);
  m.set_host(&recorder);
  m.run([] { host::start_program(); }, args);
  return recorder.bytes;
}

// A bank whose 24 questions have the same text: moving on changes only the highlight and the
// question's number.
std::string same_text_bank() {
  auto line = [](std::string text) {
    text.resize(40, ' ');
    return text + "\r\n";
  };
  std::string bank = line("Bank");
  for (int q = 1; q <= 24; ++q) {
    char header[16];
    std::snprintf(header, sizeof header, "?Q%02d.1", q);
    bank += line(header) + line("Which is right?") + line("(1) this") + line("(2) that");
    bank += line("--" + std::string(37, ' ') + "-");
  }
  return bank;
}

constexpr uint16_t kDown = 0x3D00, kRight = 0x3C00, kHelp = 0x3F00;

TEST(TerminalCost, AKeyWritesOnlyWhatItChanged) {
  // Practice set 1 on the sample bank: question 1 and question 13 share their text layout, so
  // moving from 12 to 13 changes little beyond the highlight; moving within a half shows a new
  // question text.
  for (host::ColourMode mode : {host::ColourMode::direct, host::ColourMode::indexed256}) {
    const std::vector<std::string> b = run({"/Q1"}, {kRight, kHelp, kDown, kDown}, mode);
    ASSERT_EQ(b.size(), 5u);
    EXPECT_GT(b[0].size(), 4000u);  // the whole screen once
    // An answer chosen: "■" over the first box and the entry highlighted again.
    std::printf("mode %d: first screen %zu bytes, answer %zu, reveal %zu, next question %zu, %zu\n",
                static_cast<int>(mode), b[0].size(), b[1].size(), b[2].size(), b[3].size(),
                b[4].size());
    EXPECT_LT(b[1].size(), 100u);
    EXPECT_LT(b[2].size(), 100u);
  }

  const std::string path = testing::TempDir() + "drel_same_text_bank.txt";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  const std::string bank = same_text_bank();
  std::fwrite(bank.data(), 1, bank.size(), f);
  std::fclose(f);
  for (host::ColourMode mode : {host::ColourMode::direct, host::ColourMode::indexed256}) {
    const std::vector<std::string> b = run({"/F" + path, "/Q1"}, {kDown, kDown}, mode);
    ASSERT_EQ(b.size(), 3u);
    std::printf("mode %d, same text: next question %zu bytes\n", static_cast<int>(mode),
                b[1].size());

    // Two entries of "問%2d. □□□□" in new colours and the question's number: each □ may be
    // drawn one column wide or two, so each is followed by a move.
    EXPECT_LT(b[1].size(), mode == host::ColourMode::direct ? 160u : 140u);
  }
  // In a terminal known to draw them one cell wide the boxes go in runs: "問 1. □ □ □ □" twice,
  // the question's number, their moves and colours.
  for (host::ColourMode mode : {host::ColourMode::direct, host::ColourMode::indexed256}) {
    const std::vector<std::string> b =
        run({"/F" + path, "/Q1"}, {kDown, kDown}, mode, host::AmbiguousWidth::narrow);
    ASSERT_EQ(b.size(), 3u);
    std::printf("mode %d, same text, narrow boxes: next question %zu bytes\n",
                static_cast<int>(mode), b[1].size());
    EXPECT_LT(b[1].size(), mode == host::ColourMode::direct ? 120u : 100u);
  }
}

}  // namespace
