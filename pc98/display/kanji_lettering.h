// Large lettering: a double-byte character's 16 x 16 pattern from the kanji character generator,
// optionally bold, painted on the graphics plane through the GRCG.
#pragma once

#include <cstdint>

extern uint8_t glyph_buffer[32];  // line i: byte 2i left eight dots, byte 2i + 1 right eight dots

// Colour: bits 0-3 the palette entry, bit 4 (10h) bold.
void kanji_glyph_draw(const char* text, int16_t x, int16_t y, int16_t colour);
