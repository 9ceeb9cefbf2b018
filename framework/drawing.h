// Drawing: texts in framework colours, boxes and frames in both display modes, title lettering.
#pragma once

#include <cstdint>

void draw_text(int16_t column, int16_t row, int16_t colour, int16_t extra, const char* text);
void draw_title_lettering(int16_t column, int16_t row, const char* text);
void draw_glyph_string(const char* text, int16_t x, int16_t y, int16_t colour);
void draw_cell_box(int16_t c1, int16_t r1, int16_t c2, int16_t r2, int16_t style);
void draw_pixel_box(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t style, int16_t outline);
void draw_text_frame(int16_t c1, int16_t r1, int16_t c2, int16_t r2, int16_t style);
int16_t copy_substring(char* destination, const char* source, int16_t start, int16_t count);
