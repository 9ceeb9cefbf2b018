/*
 * Runs a small program over the framework and turns what it leaves into values a test can compare.
 * The settings are globals, so they are copied while the program still runs; the screen and the
 * trace are read from what the run produced. The trace reader keeps port writes and interrupt
 * requests as short lines, and the marks that a program writes to port FFFE pass through it like
 * other port writes, which lets a test cut a run into parts.
 */
#include "tests/framework/framework_fixture.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

#include "framework/definitions.h"
#include "framework/settings.h"
#include "framework/startup.h"
#include "machine/cpu.h"

namespace framework_test {

Settings capture_settings() {
  Settings s;
  s.program_file_first = framework_settings.program_file_first;
  s.graphics_mode = framework_settings.graphics_mode;
  s.guest_mode = framework_settings.guest_mode;
  s.key_click = framework_settings.key_click;
  s.program_dir = framework_settings.program_dir;
  s.program_definition_name = framework_settings.program_definition_name;
  s.definition_dir = framework_settings.definition_dir;
  s.shared_definition_name = framework_settings.shared_definition_name;
  s.back_r = framework_settings.BACK_COLOR_R;
  s.back_g = framework_settings.BACK_COLOR_G;
  s.back_b = framework_settings.BACK_COLOR_B;
  s.line_color = framework_settings.LINE_COLOR;
  s.shared_origin = shared_definitions.origin;
  s.program_origin = program_definitions.origin;
  // Only whether a block is held is kept, as the block number itself depends on the run.
  s.shared_block = shared_definitions.block != 0;
  s.program_block = program_definitions.block != 0;
  return s;
}

test_support::RunOptions options_on(const TempDir& drive_a) {
  test_support::RunOptions options;
  options.config.program_dir = drive_a.path().string();
  return options;
}

Settings start_and_capture(test_support::RunOptions options) {
  // Keeps its -99 and 99 defaults if the run ends before the copy, so a start that never finished
  // shows up in the comparisons.
  Settings settings;
  test_support::run_program(
      [&](int argc, char** argv) {
        framework_start(static_cast<int16_t>(argc), argv);
        // Copied before release_definitions, so that the block flags and origins are those the
        // start left.
        settings = capture_settings();
        release_definitions();
        framework_stop();
        return 0;
      },
      std::move(options));
  return settings;
}

// Columns and rows count from 1 and are not checked: column 3, row 2 is index 1 * 80 + 2 = 82.
uint16_t cell_code(const machine::DisplaySnapshot& screen, int column, int row) {
  return screen.text_code[(row - 1) * 80 + (column - 1)];
}

uint8_t cell_code_low(const machine::DisplaySnapshot& screen, int column, int row) {
  return static_cast<uint8_t>(cell_code(screen, column, row));
}

uint8_t cell_attr(const machine::DisplaySnapshot& screen, int column, int row) {
  return screen.text_attr[(row - 1) * 80 + (column - 1)];
}

void mark(uint8_t n) {
  machine::outp(0xFFFE, n);
}

namespace {

// `digits` is the least width, not a limit; the callers pass values of at most four digits, which
// fit the buffer.
std::string hex(unsigned value, int digits) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%0*X", digits, value);
  return buf;
}

}  // namespace

std::vector<std::string> requests(const std::string& trace) {
  static const std::regex out_line(R"(^out ([0-9A-F]+) ([0-9A-F]{2})$)");
  // The skipped middle is matched lazily so that a quoted text at the end lands in group 6. The
  // raw string needs its own delimiter because the pattern contains a bracket followed by a quote.
  static const std::regex int_line(
      R"re(^int ([0-9A-F]{2}) AX=([0-9A-F]{4}) BX=([0-9A-F]{4}) CX=([0-9A-F]{4}) DX=([0-9A-F]{4}) .*?(?: "(.*)")?$)re");
  std::vector<std::string> lines;
  std::istringstream in(trace);
  std::string line;
  while (std::getline(in, line)) {
    std::smatch m;
    if (std::regex_match(line, m, out_line)) {
      lines.push_back("out " + m[1].str() + " " + m[2].str());
      continue;
    }
    if (!std::regex_match(line, m, int_line)) continue;  // port reads
    const std::string vector = m[1].str();
    const unsigned ax = std::stoul(m[2].str(), nullptr, 16);
    const unsigned bx = std::stoul(m[3].str(), nullptr, 16);
    const unsigned cx = std::stoul(m[4].str(), nullptr, 16);
    const unsigned dx = std::stoul(m[5].str(), nullptr, 16);
    const unsigned ah = ax >> 8;
    std::string r = "int " + vector;
    if (vector == "18") {
      r += " AH=" + hex(ah, 2);
      if (ah == 0x42) r += " CH=" + hex(cx >> 8, 2);
      if (ah == 0x1B) r += " AL=" + hex(ax & 0xFF, 2);
      // Only this BX value is shown, which keeps the two kinds of AH=0B request apart.
      if (ah == 0x0B && bx == 0xC0A3) r += " BX=C0A3";
      // Replaces the line begun above instead of adding to it.
      if (ah == 0x18) r = "int 18 AX=" + hex(ax, 4) + " BX=" + hex(bx, 4);
      if (ah == 0x13) r += " DX=" + hex(dx, 4);
    } else if (vector == "21") {
      if (ah == 0x33 || ah == 0x0C) {
        r += " AX=" + hex(ax, 4) + " DL=" + hex(dx & 0xFF, 2);
      } else if (ah == 0x25 || ah == 0x35 || ah == 0x3D) {
        // AL matters here: for 25 and 35 it is the vector number, so AX=2523 and AX=2506 stay
        // distinct.
        r += " AX=" + hex(ax, 4);
      } else {
        r += " AH=" + hex(ah, 2);
      }
      if (ah == 0x48) r += " BX=" + hex(bx, 4);
      if (ah == 0x09 || ah == 0x3D) r += " \"" + m[6].str() + "\"";
    } else if (vector == "DC") {
      r += " CL=" + hex(cx & 0xFF, 2) + " AX=" + hex(ax, 4);
    } else {
      r += " AX=" + hex(ax, 4);
    }
    lines.push_back(r);
  }
  return lines;
}

}  // namespace framework_test
