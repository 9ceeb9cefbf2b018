// The framework's settings: start values from set_framework_defaults, the rest from the
// definition files.
#pragma once

#include <cstdint>

extern int16_t program_file_first;
extern int16_t graphics_mode;
extern int16_t guest_mode;
extern int16_t key_click;
extern char program_dir[81];
extern char program_definition_name[13];
extern char definition_dir[81];
extern char shared_definition_name[13];
extern int16_t text_colour;
extern int16_t text_attribute;
extern int16_t title_colour;
extern int16_t title_text_colour;
// Keys of the definition files.
extern int16_t BACK_COLOR_R;
extern int16_t BACK_COLOR_G;
extern int16_t BACK_COLOR_B;
extern int16_t LINE_COLOR;
// Set by callers of draw_cell_box.
extern int16_t box_margin_x;
extern int16_t box_margin_y;
