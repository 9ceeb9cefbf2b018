// The framework's settings: start values here, taken afresh by set_framework_defaults at the
// start of every run, the rest from the command line and the definition files.
#pragma once

#include <cstdint>

struct FrameworkSettings {
  int16_t program_file_first = 0;
  int16_t graphics_mode = 1;
  int16_t guest_mode = 0;
  int16_t key_click = 0;
  char program_dir[81] = "";
  char program_definition_name[13] = "";
  char definition_dir[81] = "";
  char shared_definition_name[13] = "ZT.def";
  int16_t text_colour = 7;
  int16_t text_attribute = 0;
  int16_t title_colour = 5;
  int16_t title_text_colour = 5;
  // Keys of the definition files.
  int16_t BACK_COLOR_R = 0;
  int16_t BACK_COLOR_G = 0;
  int16_t BACK_COLOR_B = 0;
  int16_t LINE_COLOR = 0;
  // Set by callers of draw_cell_box.
  int16_t box_margin_x = 0;
  int16_t box_margin_y = 0;
};

extern FrameworkSettings framework_settings;
