// What the terminal front end writes for the drill's keys: the drill runs on a machine in this
// process, and after each key the screen goes through the cells and the writer as the front end
// does it.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "host/program/program.h"
#include "host/terminal/colour_mode.h"
#include "host/terminal/glyph_width.h"
#include "host/terminal/screen_writer.h"
#include "machine/machine.h"
#include "render/terminal_cells.h"
#include "tests/host/key_by_key.h"

namespace {

using host_test::same_text_bank;

std::vector<std::string> run(const std::vector<std::string>& args, std::vector<uint16_t> keys,
                             host::ColourMode mode,
                             host::AmbiguousWidth width = host::AmbiguousWidth::unknown) {
  host::ScreenWriter writer(mode);
  writer.set_ambiguous_width(width);
  return host_test::bytes_per_key(args, std::move(keys), [&](const machine::DisplaySnapshot& s) {
    auto screen = std::make_unique<render::TerminalScreen>();
    render::terminal_cells(s, *screen);
    return writer.update(*screen);
  });
}

constexpr uint16_t kDown = 0x3D00, kRight = 0x3C00, kHelp = 0x3F00;

// The bytes a plain encoder of its own needs for a whole screen, as a yardstick: the screen
// cleared in the commonest background of its blanks, then along each row every other cell, moved
// to with CUP (CHA on the same row, or blanks when they are fewer bytes), with only the SGR
// parameters that change, runs of blanks erased (ECH) where that is shorter than writing them.
size_t minimal_repaint(const render::TerminalScreen& s, host::ColourMode mode) {
  auto plain_blank = [](const render::TerminalCell& c) {
    return c.blank() && c.width == 1 && !c.underline;
  };
  std::vector<std::pair<render::Rgb, int>> grounds;
  for (const render::TerminalCell& c : s.cells) {
    if (!plain_blank(c)) continue;
    size_t i = 0;
    while (i < grounds.size() && !(grounds[i].first == c.bg)) ++i;
    if (i == grounds.size()) grounds.push_back({c.bg, 0});
    ++grounds[i].second;
  }
  render::Rgb ground;
  int most = -1;
  for (const auto& [colour, n] : grounds) {
    if (n > most) {
      most = n;
      ground = colour;
    }
  }
  auto colour = [&](render::Rgb c, bool background) {
    std::string p;
    host::append_colour(p, mode, c, background);
    return p;
  };
  std::string out = "\x1b[0m\x1b[" + colour(ground, true) + "m\x1b[2J";
  bool fg_known = false, bold = false, underline = false;
  render::Rgb fg, bg = ground;
  for (int row = 0; row < 25; ++row) {
    int at = -1;
    for (int col = 0; col < 80;) {
      const render::TerminalCell& c = s.at(row, col);
      if (c.width == 0 || (plain_blank(c) && c.bg == ground)) {
        ++col;
        continue;
      }
      const std::string cha = "\x1b[" + std::to_string(col + 1) + "G";
      if (at < 0) {
        out += "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(col + 1) + "H";
      } else if (at != col) {
        out += bg == ground && col - at < static_cast<int>(cha.size()) ? std::string(col - at, ' ')
                                                                       : cha;
      }
      std::vector<std::string> params;
      if (c.underline != underline) params.push_back(c.underline ? "4" : "24");
      if (!c.blank() && c.bold != bold) params.push_back(c.bold ? "1" : "22");
      if (!c.blank() && (!fg_known || !(c.fg == fg))) params.push_back(colour(c.fg, false));
      if (!(c.bg == bg)) params.push_back(colour(c.bg, true));
      underline = c.underline;
      if (!c.blank()) {
        bold = c.bold;
        fg = c.fg;
        fg_known = true;
      }
      bg = c.bg;
      if (!params.empty()) {
        out += "\x1b[";
        for (size_t i = 0; i < params.size(); ++i) out += (i ? ";" : "") + params[i];
        out += "m";
      }
      if (plain_blank(c)) {
        int end = col;
        while (end < 80 && plain_blank(s.at(row, end)) && s.at(row, end).bg == c.bg) ++end;
        const std::string ech = "\x1b[" + std::to_string(end - col) + "X";
        if (ech.size() < static_cast<size_t>(end - col)) {
          out += ech;
          at = col;
        } else {
          out += std::string(end - col, ' ');
          at = end;
        }
        col = end;
        continue;
      }
      out.append(c.text.data(), c.text_len);
      const int width = c.width == 2 ? 2 : 1;
      if (width == 2 && host::glyph_columns(static_cast<unsigned char>(c.text[0])) == 1 &&
          c.text_len == 1) {
        out += ' ';
      }
      col += width;
      at = col;
    }
  }
  return out.size();
}

// The screens as the drill shows them, one before each key and one after the last.
class ScreenRecorder : public machine::HostHooks {
 public:
  explicit ScreenRecorder(std::vector<uint16_t> keys) : keys_(std::move(keys)) {}
  void idle(machine::Machine& m) override {
    auto snapshot = std::make_unique<machine::DisplaySnapshot>();
    m.snapshot(*snapshot);
    screens.push_back(std::make_unique<render::TerminalScreen>());
    render::terminal_cells(*snapshot, *screens.back());
    if (next_ == keys_.size()) m.stop(0);
    m.push_key(keys_[next_++]);
  }
  std::vector<std::unique_ptr<render::TerminalScreen>> screens;

 private:
  std::vector<uint16_t> keys_;
  size_t next_ = 0;
};

TEST(TerminalCost, AFullRepaintWithinFivePercentOfAPlainMinimalEncoder) {
  std::vector<uint16_t> keys(23, kDown);
  keys.push_back(0x1D61);  // marked
  machine::MachineConfig config;
  config.program_dir = DREL_SOURCE_DATA_DIR;
  config.fixed_clock = machine::TimeOfDay{10, 20, 30, 0};
  machine::Machine m(config);
  ScreenRecorder recorder(std::move(keys));
  m.set_host(&recorder);
  m.run([] { host::start_program(); }, {"/Q1"});
  ASSERT_EQ(recorder.screens.size(), 25u);
  for (host::ColourMode mode : {host::ColourMode::direct, host::ColourMode::indexed256}) {
    size_t ours = 0, minimal = 0;
    for (const auto& screen : recorder.screens) {
      // A resize: everything painted again.
      host::ScreenWriter writer(mode);
      writer.set_ambiguous_width(host::AmbiguousWidth::narrow);
      const size_t bytes = writer.update(*screen).size();
      const size_t yardstick = minimal_repaint(*screen, mode);
      EXPECT_LE(bytes * 100, yardstick * 105) << bytes << " against " << yardstick;
      ours += bytes;
      minimal += yardstick;
    }
    std::printf("mode %d: a full repaint %zu bytes on average, a plain minimal encoder %zu\n",
                static_cast<int>(mode), ours / recorder.screens.size(),
                minimal / recorder.screens.size());
  }
}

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
