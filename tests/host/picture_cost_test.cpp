// What the terminal front end writes in its picture modes for the drill's keys: the drill runs
// on a machine in this process, and after each key the frame goes through the picture writer as
// the front end sends it, for a terminal of 80 x 26 cells at scale 1 and at scale 2 (a sixel
// picture stays above the last row).
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "host/program/program.h"
#include "host/terminal/picture_writer.h"
#include "machine/machine.h"
#include "render/frame.h"
#include "tests/host/key_by_key.h"
#include "tests/support/temp_folder.h"

namespace {

using host_test::same_text_bank;

std::vector<std::string> run(const std::vector<std::string>& args, std::vector<uint16_t> keys,
                             host::Graphics graphics, const host::PixelArea& area) {
  host::PictureWriter writer(graphics, host::TerminalGraphics{});
  return host_test::bytes_per_key(args, std::move(keys), [&](const machine::DisplaySnapshot& s) {
    auto frame = std::make_unique<render::Frame>();
    render::render_frame(s, *frame);
    return writer.update(*frame, area);
  });
}

constexpr uint16_t kDown = 0x3D00, kRight = 0x3C00;

TEST(PictureCost, AKeySendsOnlyTheCellsItChanged) {
  test_support::TempFolder dir;
  dir.write("same.txt", same_text_bank());
  const std::string same = "/F" + (dir.path() / "same.txt").string();
  struct Case {
    const char* name;
    host::Graphics graphics;
    host::PixelArea area;
    size_t full_at_most, key_at_most;
  };
  for (const Case& c : std::vector<Case>{
           {"sixel, scale 1", host::Graphics::sixel, {640, 416, 8, 16}, 120000, 8000},
           {"sixel, scale 2", host::Graphics::sixel, {1280, 832, 16, 32}, 120000, 16000},
           {"kitty, scale 1", host::Graphics::kitty, {640, 416, 8, 16}, 120000, 8000},
           {"kitty, scale 2", host::Graphics::kitty, {1280, 832, 16, 32}, 120000, 16000},
       }) {
    SCOPED_TRACE(c.name);
    // Practice set 1 of the sample bank: an answer chosen, then on to a new question's text.
    const std::vector<std::string> sample = run({"/Q1"}, {kRight, kDown}, c.graphics, c.area);
    ASSERT_EQ(sample.size(), 3u);
    // The highlight moved from question 1 to question 2 of the same text.
    const std::vector<std::string> moved = run({same, "/Q1"}, {kDown}, c.graphics, c.area);
    ASSERT_EQ(moved.size(), 2u);
    std::printf(
        "%s: first screen %zu bytes, answer chosen %zu, highlight moved %zu, new question "
        "%zu\n",
        c.name, sample[0].size(), sample[1].size(), moved[1].size(), sample[2].size());
    EXPECT_LT(sample[0].size(), c.full_at_most);
    EXPECT_LT(sample[1].size(), c.key_at_most);
    EXPECT_LT(moved[1].size(), c.key_at_most);
    // Far less than the whole screen again.
    EXPECT_LT(moved[1].size() * 8, sample[0].size());
  }
}

}  // namespace
