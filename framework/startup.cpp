#include "framework/startup.h"

#include "framework/definitions.h"
#include "framework/settings.h"
#include "pc98/display/graphics.h"
#include "pc98/display/text_screen.h"
#include "pc98/system/dos_services.h"
#include "pc98/system/keyboard.h"

namespace {

// Palette entries 1 to 8 of the framework (red, green, blue); entry 0 is the background.
constexpr uint8_t kFrameworkPalette[8][3] = {
    {2, 2, 2}, {10, 10, 10}, {4, 4, 4}, {9, 9, 9}, {0, 15, 15}, {15, 8, 8}, {0, 15, 0}, {0, 0, 0},
};

}  // namespace

void set_framework_defaults() {
  // A second run in the same process starts from the same values as the first.
  framework_settings = {};
  shared_definitions = {0, 0};
  program_definitions = {0, 0};
}

void parse_framework_options(int16_t argc, char** argv) {
  for (int16_t i = static_cast<int16_t>(argc - 1); i >= 1; --i) {
    const char* arg = argv[i];
    if (arg == nullptr || (arg[0] != '/' && arg[0] != '-')) continue;
    switch (arg[1]) {
      case '@':
        framework_settings.guest_mode = 1;
        break;
      case 'D':
      case 'd':
        framework_settings.program_file_first = 1;
        break;
      case 'G':
      case 'g':
        framework_settings.graphics_mode = 0;
        break;
      default:
        break;
    }
  }
}

void set_screen_palette() {
  palette_set(0, framework_settings.BACK_COLOR_R, framework_settings.BACK_COLOR_G,
              framework_settings.BACK_COLOR_B);
  for (int16_t entry = 1; entry <= 8; ++entry) {
    const uint8_t* rgb = kFrameworkPalette[entry - 1];
    palette_set(entry, rgb[0], rgb[1], rgb[2]);
  }
}

void framework_start(int16_t argc, char** argv) {
  // The machine routines keep state between calls; an earlier run in this process may have
  // ended anywhere and left its state behind.
  text_screen_state = {};
  saved_break_vectors = {};
  set_framework_defaults();
  parse_framework_options(argc, argv);
  locate_program_files();
  locate_definition_dir();
  read_definitions();

  hook_break_keys();
  text_screen_enter();
  text_function_keys(0);
  set_cursor_keys();
  text_show_cursor(0);
  if (framework_settings.graphics_mode != 0) {
    graphics_start();
    set_draw_page(1);
    set_display_page(1);
    // A guest leaves page 0 to the program that started it and draws on page 1 only.
    if (framework_settings.guest_mode != 0) {
      graphics_clear();
    } else {
      graphics_reset();
    }
    set_screen_palette();
  }
  text_clear_rect(1, 1, 80, 25);
}

void framework_stop() {
  release_definitions();
  flush_keyboard();
  text_clear_rect(1, 1, 80, 25);
  if (framework_settings.graphics_mode != 0) {
    if (framework_settings.guest_mode != 0) {
      graphics_clear();
      graphics_stop();
    } else {
      graphics_reset();
      set_draw_page(0);
      set_display_page(0);
      palette_load_default();
      palette_restore_digital();
      graphics_stop();
    }
  }
  text_screen_leave();
  text_set_cursor(1, 1);
  unhook_break_keys();
  // A guest hands cursor, cursor keys and function-key line back to its caller as they are.
  if (framework_settings.guest_mode == 0) {
    text_show_cursor(1);
    restore_cursor_keys();
    text_function_keys(1);
  }
}
