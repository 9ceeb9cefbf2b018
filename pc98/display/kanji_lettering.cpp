/*
 * Draws one 16 x 16 kanji at any pixel column. The character generator's dots go into
 * glyph_buffer, are thickened there if asked, and are then written through the GRCG, which colours
 * all planes in one pass. The buffer is shared by these steps, so each glyph replaces the last,
 * and the code must be set before the dots are read.
 */
#include "pc98/display/kanji_lettering.h"

#include "machine/cpu.h"
#include "pc98/display/graphics.h"
#include "pc98/display/shift_jis.h"

uint8_t glyph_buffer[32] = {};

namespace {

constexpr uint16_t kModeFlipFlop1 = 0x68;
constexpr uint8_t kKcgDotAccess = 0x0B;
constexpr uint8_t kKcgCodeAccess = 0x0A;
constexpr uint16_t kKcgCodeLow = 0xA1;   // JIS second byte
constexpr uint16_t kKcgCodeHigh = 0xA3;  // JIS first byte - 20h
constexpr uint16_t kKcgLine = 0xA5;      // line, + 20h for the left half
constexpr uint16_t kKcgPattern = 0xA9;
constexpr uint16_t kKcgWindow = 0xA400;
constexpr uint16_t kWorkKcgFlags = 0x054D;  // bit 6: the glyph is read through the window
constexpr uint16_t kPlaneB = 0xA800;
constexpr uint16_t kRowBytes = 80;
constexpr uint8_t kColourBold = 0x10;

void read_glyph() {
  if (machine::peekb(0x0000, kWorkKcgFlags) & 0x40) {
    machine::far_read(kKcgWindow, 0, glyph_buffer, sizeof glyph_buffer);
    return;
  }
  for (uint8_t line = 0; line < 16; ++line) {
    machine::outp(kKcgLine, static_cast<uint8_t>(line + 0x20));
    glyph_buffer[2 * line] = machine::inp(kKcgPattern);
    machine::outp(kKcgLine, line);
    glyph_buffer[2 * line + 1] = machine::inp(kKcgPattern);
  }
}

// Every set dot also sets the dot to its left; dot 0 wraps round to dot 15 (a 16-bit rotate).
void embolden() {
  for (int line = 0; line < 16; ++line) {
    uint16_t dots = static_cast<uint16_t>(glyph_buffer[2 * line] << 8 | glyph_buffer[2 * line + 1]);
    // The shifts work on a wider int and the cast drops bit 16: 8000h gives 18001h, stored as
    // 8001h.
    dots = static_cast<uint16_t>(dots | dots << 1 | dots >> 15);
    glyph_buffer[2 * line] = static_cast<uint8_t>(dots >> 8);
    glyph_buffer[2 * line + 1] = static_cast<uint8_t>(dots);
  }
}

}  // namespace

// Reads two bytes of text and does not clip: at x = 632 the right half would land at the start of
// the next row.
void kanji_glyph_draw(const char* text, int16_t x, int16_t y, int16_t colour) {
  machine::outp(kModeFlipFlop1, kKcgDotAccess);
  JisCode jis = sjis_to_jis(static_cast<uint8_t>(text[0]), static_cast<uint8_t>(text[1]));
  machine::outp(kKcgCodeLow, jis.j2);
  machine::outp(kKcgCodeHigh, static_cast<uint8_t>(jis.j1 - 0x20));
  read_glyph();
  machine::outp(kModeFlipFlop1, kKcgCodeAccess);
  if (colour & kColourBold) embolden();

  // In this mode the set bits of a written byte take the tile colour and the clear bits leave the
  // screen as it was, so the background shows through.
  grcg_set_mode(0xC0);
  grcg_set_tile(static_cast<int16_t>(colour & 0x0F));
  uint16_t ux = static_cast<uint16_t>(x);
  unsigned shift = ux % 8;
  for (int line = 0; line < 16; ++line) {
    uint16_t offset = static_cast<uint16_t>(static_cast<uint16_t>(y + line) * kRowBytes + ux / 8);
    uint8_t left = glyph_buffer[2 * line];
    uint8_t right = glyph_buffer[2 * line + 1];
    if (shift == 0) {
      // The low byte goes to the lower address, which is the left eight pixels.
      machine::pokew(kPlaneB, offset, static_cast<uint16_t>(left | right << 8));
      continue;
    }
    // Off a byte boundary the 16 dots span three bytes. With x = 13 the shift is 5, and a full row
    // FFh FFh becomes 07h, FFh, F8h: 3 + 8 + 5 dots.
    uint8_t first = static_cast<uint8_t>(left >> shift);
    uint8_t second = static_cast<uint8_t>((left << (8 - shift)) | (right >> shift));
    uint8_t third = static_cast<uint8_t>(right << (8 - shift));
    machine::pokew(kPlaneB, offset, static_cast<uint16_t>(first | second << 8));
    machine::pokeb(kPlaneB, static_cast<uint16_t>(offset + 2), third);
  }
  grcg_set_mode(0x00);
}
