// One program that calls every machine routine in the order of a run of the framework, and the
// interrupt requests and port accesses that each of them leaves in the trace. The whole trace
// is also written to pc98_routine_trace.txt in the test's temporary folder, for reading.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "pc98/display/graphics.h"
#include "pc98/display/kanji_lettering.h"
#include "pc98/display/text_screen.h"
#include "pc98/system/beeper.h"
#include "pc98/system/dos_services.h"
#include "pc98/system/keyboard.h"
#include "tests/pc98/trace_reading.h"
#include "tests/support/program_runner.h"

namespace {

// The position in the table is also the mark number less one, so steps can be added or moved
// without renumbering.
struct Step {
  const char* routine;
  std::function<void()> call;
  std::string requests;  // condensed trace lines, joined by '|'
};

// An empty list gives an empty string, so a step with "" as its requests must leave neither an
// interrupt nor a port access in the trace. The text routines that write characters and attributes
// are expected to do so.
std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& line : lines) out += (out.empty() ? "" : "|") + line;
  return out;
}

// Builds the 64 writes of the default palette, shared by the two steps that load it. Entry 4, for
// example, gives out A8 04, out AC 0F, out AA 00, out AE 00.
std::string default_palette_requests() {
  std::vector<std::string> lines;
  char line[16];
  for (int n = 0; n < 16; ++n) {
    std::snprintf(line, sizeof line, "out A8 %02X", n);
    // The string built here is a copy, so the line buffer can be used again for the next write.
    lines.push_back(line);
    std::snprintf(line, sizeof line, "out AC %02X", n & 4 ? 15 : 0);
    lines.push_back(line);
    std::snprintf(line, sizeof line, "out AA %02X", n & 2 ? 15 : 0);
    lines.push_back(line);
    std::snprintf(line, sizeof line, "out AE %02X", n & 1 ? 15 : 0);
    lines.push_back(line);
  }
  return joined(lines);
}

// The steps share one run and depend on each other: free_block needs the block from alloc_block,
// and restore_cursor_keys and unhook_break_keys put back what earlier steps saved. Moving a step
// can change what later ones have to work with.
TEST(RoutineTrace, EveryRoutineIssuesItsRequestsInOrder) {
  // Captured by reference, because the value is not known until the alloc_block step runs;
  // load_file and free_block read it afterwards. A capture by value would hand them 0.
  uint16_t block = 0;
  // The missing file is expected to end at the failed open, int 21 3D00, with no read or close
  // after it. palette_restore_digital repeats the full default load before its five writes for
  // digital mode.
  const std::vector<Step> steps = {
      {"program_path", [] { program_path(); }, "int 21 5100"},
      {"get_env_value", [] { get_env_value("ZTDEF"); }, "int 21 5100"},
      {"alloc_block", [&] { block = alloc_block(30720); }, "int 21 4800"},
      {"load_file (missing)", [&] { load_file("A:\\NONE.DEF", 30720, block); }, "int 21 3D00"},
      {"free_block", [&] { free_block(block); }, "int 21 4900"},
      {"hook_break_keys", [] { hook_break_keys(); },
       "int 21 3301|int 21 3523|int 21 3506|int 21 2523|int 21 2506"},
      {"text_screen_enter", [] { text_screen_enter(); }, "int 18 0B00|int 18 1800|int 18 0B00"},
      {"text_function_keys 0", [] { text_function_keys(0); }, "int 21 0900"},
      {"text_show_cursor 0", [] { text_show_cursor(0); }, "int 18 1200"},
      {"set_cursor_keys", [] { set_cursor_keys(); },
       "int DC 0019|int DC 0019|int DC 001A|int DC 001A|int DC 001B|int DC 001B|int DC 001C|"
       "int DC 001C"},
      {"graphics_start", [] { graphics_start(); },
       "int 18 4200|int 18 1B00|out 6A 41|out 6A 01|int 18 4000"},
      {"set_draw_page", [] { set_draw_page(1); }, "out A6 01"},
      {"set_display_page", [] { set_display_page(1); }, "out A4 01"},
      {"graphics_clear", [] { graphics_clear(); },
       "out 7C 80|out 7E 00|out 7E 00|out 7E 00|out 7E 00|out 7C 00"},
      {"palette_set", [] { palette_set(0, 1, 2, 3); }, "out A8 00|out AC 01|out AA 02|out AE 03"},
      {"text_clear_rect", [] { text_clear_rect(1, 1, 80, 25); }, ""},
      {"text_put_string", [] { text_put_string(3, 2, "Drel \x96\xE2"); }, ""},
      {"text_set_attr_rect", [] { text_set_attr_rect(3, 2, 9, 2, 2, 4); }, ""},
      {"text_put_code", [] { text_put_code(1, 1, 0x98); }, ""},
      {"box_fill", [] { box_fill(10, 10, 100, 50, 2); },
       "out 7C C0|out 7E 00|out 7E FF|out 7E 00|out 7E 00|out 7C 00"},
      {"line_hv", [] { line_hv(10, 60, 100, 60, 1); },
       "out 7C C0|out 7E FF|out 7E 00|out 7E 00|out 7E 00|out 7C 00"},
      {"kanji_glyph_draw", [] { kanji_glyph_draw("\x82\xA0", 200, 100, 0x1F); },
       "out 68 0B|out A1 22|out A3 04|out 68 0A|out 7C C0|out 7E FF|out 7E FF|out 7E FF|"
       "out 7E FF|out 7C 00"},
      {"poll_key", [] { poll_key(); }, "int 18 0500"},
      {"read_key", [] { read_key(); }, "int 18 0000"},
      {"get_time_of_day",
       [] {
         // The values are thrown away; this step is about the request alone.
         int16_t h, m, s;
         get_time_of_day(&h, &m, &s);
       },
       "int 21 2C00"},
      {"beep_normal", [] { beep_normal(); }, "out 37 06|out 37 07"},
      {"flush_keyboard", [] { flush_keyboard(); }, "int 21 0C06"},
      {"graphics_reset", [] { graphics_reset(); },
       "int 18 0C00|int 18 4100|int 18 4000|int 18 4200|out A4 00|out A6 00|out 6A 01|"
       "out 6A 01|out A8 00|out AC 00|out AA 00|out AE 00|out A8 08|out AC 00|out AA 00|"
       "out AE 00"},
      {"palette_load_default", [] { palette_load_default(); }, default_palette_requests()},
      {"palette_restore_digital", [] { palette_restore_digital(); },
       default_palette_requests() + "|out 6A 00|out A8 37|out AA 15|out AC 26|out AE 04"},
      {"graphics_stop", [] { graphics_stop(); }, "int 18 4100"},
      {"text_screen_leave", [] { text_screen_leave(); }, "int 18 0B00|int 18 1800"},
      {"text_set_cursor", [] { text_set_cursor(1, 1); }, "int 18 1300"},
      {"unhook_break_keys", [] { unhook_break_keys(); }, "int 21 2523|int 21 2506"},
      {"text_show_cursor 1", [] { text_show_cursor(1); }, "int 18 1100"},
      {"restore_cursor_keys", [] { restore_cursor_keys(); },
       "int DC 0019|int DC 001A|int DC 001B|int DC 001C"},
      {"text_function_keys 1", [] { text_function_keys(1); }, "int 21 0900"},
  };
  test_support::RunOptions options;
  options.trace = true;
  // One key is enough for both steps: poll_key returns without it, and it is then waiting when
  // read_key asks. Without it read_key would have no key to take.
  options.keys = {0x1C0D};  // typed when poll_key finds the buffer empty; read_key takes it
  auto result = test_support::run_program(
      [&](int, char**) {
        for (size_t i = 0; i < steps.size(); ++i) {
          // Marks start at 1, so whatever the program start leaves in the trace comes before the
          // first section and is not charged to a step.
          pc98_test::mark(static_cast<uint16_t>(i + 1));
          steps[i].call();
        }
        // Closes the section of the last step; otherwise requests made while the program ends
        // would be counted as part of text_function_keys 1.
        pc98_test::mark(static_cast<uint16_t>(steps.size() + 1));
        return 0;
      },
      options);
  std::string trace_file = testing::TempDir() + "pc98_routine_trace.txt";
  // The temporary stream is flushed and closed at the end of this statement. Writing comes before
  // the checks, so the file is there to read when one of them fails.
  std::ofstream(trace_file) << result.trace;
  RecordProperty("trace_file", trace_file);
  // The body returns 0, so another status means that the run ended some other way.
  EXPECT_EQ(result.status, 0);
  auto lines = pc98_test::trace_lines(result.trace);
  for (size_t i = 0; i < steps.size(); ++i) {
    // The same i + 1 as in the run above; the two must change together, or each step would be
    // compared with its neighbour's requests.
    auto got = pc98_test::condensed(pc98_test::after_mark(lines, static_cast<uint16_t>(i + 1)));
    // EXPECT lets the loop go on, so one run lists all the steps that differ, each with its
    // routine name.
    EXPECT_EQ(joined(got), steps[i].requests) << steps[i].routine;
  }
}

}  // namespace
