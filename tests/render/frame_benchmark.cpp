// How long a full redraw takes (a front end redraws once per key or display change), as pixels
// and as terminal cells:
//   build/dev/tests/render/render_benchmark
#include <benchmark/benchmark.h>

#include <memory>

#include "render/frame.h"
#include "render/picture.h"
#include "render/terminal_cells.h"
#include "render/text_dump.h"
#include "screen_writer.h"

namespace {

// A busy screen: graphics on in 16 colours, every cell a character, cursor shown.
std::unique_ptr<machine::DisplaySnapshot> busy_screen() {
  auto s = std::make_unique<machine::DisplaySnapshot>();
  s->graphics_display = true;
  s->analog_mode = true;
  for (int c = 0; c < 16; ++c) {
    s->analog_palette[c] = {static_cast<uint8_t>(c), static_cast<uint8_t>(15 - c), 7};
    render_test::fill_rect(*s, 0, c * 40, 0, c * 40 + 39, 399, c);
  }
  for (int row = 0; row < 25; ++row) {
    render_test::put_text(*s, row, 0,
                          "問題 01 法規 ①②③④ ABCDEFGHIJ abcdefghij ｱｲｳｴｵ 工学 解答 正解 ■□─│",
                          static_cast<uint8_t>(0x21 + (row % 8) * 0x20 + (row % 2) * 4));
  }
  s->cursor_offset = 2 * (12 * 80 + 40);
  return s;
}

void BM_RenderFrame(benchmark::State& state) {
  auto s = busy_screen();
  render::Frame frame;
  for (auto _ : state) {
    render::render_frame(*s, frame);
    benchmark::DoNotOptimize(frame.rgb.data());
  }
}
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond);

// The busy screen's frame at the sizes a terminal shows it: scale 2, and below scale 1 (560 x
// 350, 480 x 300), where every picture pixel looks for ink among the frame pixels it stands for.
void BM_ScaleFrame(benchmark::State& state) {
  auto s = busy_screen();
  render::Frame frame;
  render::render_frame(*s, frame);
  render::Picture picture;
  const int width = static_cast<int>(state.range(0));
  for (auto _ : state) {
    render::scale_frame(frame, width, width * 5 / 8, picture);
    benchmark::DoNotOptimize(picture.rgb.data());
  }
}
BENCHMARK(BM_ScaleFrame)->Arg(1280)->Arg(560)->Arg(480)->Unit(benchmark::kMillisecond);

// The terminal's cells of the busy screen, and of a plane of fine shapes in every cell (the
// worst case for finding large lettering: every cell a block pattern, every column in use).
void BM_TerminalCells(benchmark::State& state) {
  auto s = busy_screen();
  if (state.range(0) == 1) {
    s->text_display = false;
    for (int y = 0; y < 400; y += 4) {
      for (int x = (y / 4) % 2 * 2; x < 640; x += 4)
        render_test::fill_rect(*s, 0, x, y, x + 1, y + 1, 7);
    }
  }
  auto screen = std::make_unique<render::TerminalScreen>();
  for (auto _ : state) {
    render::terminal_cells(*s, *screen);
    benchmark::DoNotOptimize(screen->cells.data());
  }
}
BENCHMARK(BM_TerminalCells)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_TextDump(benchmark::State& state) {
  auto s = busy_screen();
  for (auto _ : state) benchmark::DoNotOptimize(render::text_dump(*s, 1));
}
BENCHMARK(BM_TextDump)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
