// Shared by the framework tests: a drive A: folder of the test's own, definition files in it,
// runs of small programs over the framework, and reading the screen they leave.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "machine/display_state.h"
#include "tests/support/program_runner.h"
#include "tests/support/temp_folder.h"

namespace framework_test {

// A fresh host folder, removed at the end of the test.
using TempDir = test_support::TempFolder;

// The settings that a run of framework_start leaves, copied inside the program.
struct Settings {
  int16_t program_file_first = -99;
  int16_t graphics_mode = -99;
  int16_t guest_mode = -99;
  int16_t key_click = -99;
  std::string program_dir;
  std::string program_definition_name;
  std::string definition_dir;
  std::string shared_definition_name;
  int16_t back_r = -99, back_g = -99, back_b = -99;
  int16_t line_color = -99;
  uint16_t shared_origin = 99, program_origin = 99;
  bool shared_block = false, program_block = false;
};

Settings capture_settings();

// Machine settings with drive A: on `drive_a`.
test_support::RunOptions options_on(const TempDir& drive_a);

// Runs framework_start with `args`, takes the settings and then stops as the driver does.
Settings start_and_capture(test_support::RunOptions options);

uint8_t cell_code_low(const machine::DisplaySnapshot& screen, int column, int row);
uint16_t cell_code(const machine::DisplaySnapshot& screen, int column, int row);
uint8_t cell_attr(const machine::DisplaySnapshot& screen, int column, int row);

// The trace reduced to the requests a reader of the framework's sequences looks at: one line
// per port write and interrupt request, with the registers that matter for that request.
std::vector<std::string> requests(const std::string& trace);

}  // namespace framework_test

namespace framework_test {

// A line "out FFFE nn" in the trace, to cut it into the parts of a run.
void mark(uint8_t n);

}  // namespace framework_test
