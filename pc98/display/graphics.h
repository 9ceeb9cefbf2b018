// The graphics plane: display and drawing pages, clearing, the analog and digital palettes, and
// boxes and lines drawn through the GRCG.
#pragma once

#include <cstdint>

extern const uint8_t default_palette_table[16][3];  // red, green, blue
extern const uint16_t mask_table[17];               // entry k: pixels k to 15 set

void graphics_start();
void graphics_stop();
void graphics_reset();
void graphics_clear();
void set_display_page(int16_t page);
void set_draw_page(int16_t page);
void palette_set(int16_t number, int16_t red, int16_t green, int16_t blue);
void palette_load_default();
void palette_restore_digital();
void grcg_set_mode(uint8_t mode);
void grcg_set_tile(int16_t colour);
void box_fill(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour);
void line_hv(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour);
