// Text screen access: character codes and attributes straight into text VRAM (A000h/A200h),
// the cursor, the function-key line and the 25-row layout.
#pragma once

#include <cstdint>

struct SjisLead {
  bool pending;
  uint8_t byte;
};

// What the text-screen routines keep between calls; a run starts with it reset (= {}).
struct TextScreenState {
  uint16_t text_position = 0;       // byte offset last computed by text_cell_offset
  SjisLead sjis_lead = {false, 0};  // pending Shift-JIS lead byte of text_write_byte
  uint8_t saved_crt_mode = 0;       // CRT mode byte saved by text_screen_enter
};
extern TextScreenState text_screen_state;

uint16_t text_cell_offset(int16_t column, int16_t row);
void text_put_code(int16_t column, int16_t row, uint8_t code);
void text_put_string(int16_t column, int16_t row, const char* text);
void text_write_string(const char* text);
void text_write_byte(uint8_t byte, uint16_t& position);
void text_clear_rect(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void text_set_attr_rect(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour,
                        int16_t extra);
int16_t text_show_cursor(int16_t on);
void text_set_cursor(int16_t column, int16_t row);
void text_function_keys(int16_t show);
void text_screen_enter();
void text_screen_leave();
int16_t text_row_count();
int16_t string_length(const char* text);
