#include "pc98/display/graphics.h"

#include <initializer_list>
#include <utility>

#include "machine/cpu.h"

// Entry n: red 15 when bit 2 is set, green when bit 1, blue when bit 0; 8-15 repeat 0-7.
const uint8_t default_palette_table[16][3] = {
    {0, 0, 0},   {0, 0, 15},   {0, 15, 0},  {0, 15, 15},  {15, 0, 0}, {15, 0, 15},
    {15, 15, 0}, {15, 15, 15}, {0, 0, 0},   {0, 0, 15},   {0, 15, 0}, {0, 15, 15},
    {15, 0, 0},  {15, 0, 15},  {15, 15, 0}, {15, 15, 15},
};

// A mask word holds pixel 0 of its 16 in bit 15.
const uint16_t mask_table[17] = {
    0xFFFF, 0x7FFF, 0x3FFF, 0x1FFF, 0x0FFF, 0x07FF, 0x03FF, 0x01FF, 0x00FF,
    0x007F, 0x003F, 0x001F, 0x000F, 0x0007, 0x0003, 0x0001, 0x0000,
};

namespace {

constexpr uint16_t kPlaneB = 0xA800;
constexpr uint16_t kPlaneR = 0xB000;
constexpr uint16_t kPlaneG = 0xB800;
constexpr uint16_t kPlaneI = 0xE000;
constexpr uint16_t kRowBytes = 80;
constexpr uint16_t kRows = 400;
constexpr uint16_t kPlaneBytes = kRowBytes * kRows;  // 32000

// Ports.
constexpr uint16_t kGrcgMode = 0x7C;
constexpr uint16_t kGrcgTile = 0x7E;
constexpr uint16_t kModeFlipFlop2 = 0x6A;
constexpr uint16_t kDisplayPage = 0xA4;
constexpr uint16_t kDrawPage = 0xA6;
constexpr uint16_t kPaletteNumber = 0xA8;
constexpr uint16_t kPaletteGreen = 0xAA;
constexpr uint16_t kPaletteRed = 0xAC;
constexpr uint16_t kPaletteBlue = 0xAE;

// BIOS work area, segment 0000h.
constexpr uint16_t kWorkGrcgMode = 0x0495;
constexpr uint16_t kWorkGrcgTile = 0x0496;
constexpr uint16_t kWorkEquipment = 0x054C;  // bit 1: GRCG installed

constexpr uint8_t kGrcgOff = 0x00;
constexpr uint8_t kGrcgRmw = 0xC0;
constexpr uint8_t kGrcgTdw = 0x80;

void bios(uint16_t ax, uint16_t cx = 0) {
  machine::Regs r;
  r.ax = ax;
  r.cx = cx;
  machine::int86(0x18, r);
}

uint8_t tile_byte(int16_t colour, int plane) {
  return (colour >> plane) & 1 ? 0xFF : 0x00;
}

// The GRCG switched on for one drawing run, without the work-area copies.
void grcg_quick_on(int16_t colour) {
  machine::outp(kGrcgMode, kGrcgRmw);
  for (int plane = 0; plane < 4; ++plane) machine::outp(kGrcgTile, tile_byte(colour, plane));
}

void grcg_quick_off() {
  machine::outp(kGrcgMode, kGrcgOff);
}

// A 16-pixel word: the byte of the left eight pixels goes to the even offset.
void store_pixels(uint16_t offset, uint16_t mask) {
  machine::pokew(kPlaneB, offset, static_cast<uint16_t>((mask >> 8) | (mask << 8)));
}

// First word, whole words between and last word of one run of pixels on a row.
void store_run(uint16_t offset, int count_between, uint16_t left, uint16_t right) {
  if (count_between < 0) {
    store_pixels(offset, static_cast<uint16_t>(left & right));
    return;
  }
  store_pixels(offset, left);
  offset = static_cast<uint16_t>(offset + 2);
  if (count_between > 0) {
    machine::far_fill_words(kPlaneB, offset, 0xFFFF, static_cast<size_t>(count_between));
    offset = static_cast<uint16_t>(offset + 2 * count_between);
  }
  store_pixels(offset, right);
}

uint16_t clamp(int16_t value, uint16_t limit) {
  uint16_t v = static_cast<uint16_t>(value);
  return v > limit ? limit : v;
}

// Restores the caller's interrupt flag after a register and its work-area copy are written.
void restore_interrupts(bool were_enabled) {
  if (were_enabled) machine::sti();
}

}  // namespace

void graphics_start() {
  bios(0x4200, 0xC000);  // 640 x 400, colour
  bios(0x1B00);          // KCG code access
  machine::outp(kModeFlipFlop2, 0x41);
  machine::outp(kModeFlipFlop2, 0x01);  // 16 colours
  bios(0x4000);                         // graphics display on
}

void graphics_stop() {
  bios(0x4100);
}

void graphics_reset() {
  bios(0x0C00);  // text display on
  bios(0x4100);
  bios(0x4000);
  bios(0x4200, 0xC000);
  machine::outp(kDisplayPage, 0x00);
  machine::outp(kDrawPage, 0x00);
  machine::outp(kModeFlipFlop2, 0x01);
  for (uint16_t plane : {kPlaneB, kPlaneR, kPlaneG, kPlaneI}) {
    machine::far_fill_words(plane, 0, 0x0000, kPlaneBytes / 2);
  }
  // 16-colour mode once more behind the clearing: it changes nothing, but it is the program's
  // own sequence of port writes, and the write stays.
  machine::outp(kModeFlipFlop2, 0x01);
  palette_set(0, 0, 0, 0);
  palette_set(8, 0, 0, 0);
}

void graphics_clear() {
  if (machine::peekb(0x0000, kWorkEquipment) & 0x02) {
    // Tile data write of 00h: one pass clears all four planes.
    machine::outp(kGrcgMode, kGrcgTdw);
    for (int plane = 0; plane < 4; ++plane) machine::outp(kGrcgTile, 0x00);
    for (uint16_t row = 0; row < kRows; ++row) {
      machine::far_fill_words(kPlaneB, static_cast<uint16_t>(row * kRowBytes), 0x0000,
                              kRowBytes / 2);
    }
    grcg_quick_off();
    return;
  }
  // Eight colours without a GRCG: planes R, G and B byte by byte; plane I stays.
  for (uint16_t offset = 0; offset < kPlaneBytes; ++offset) {
    machine::pokeb(kPlaneR, offset, 0);
    machine::pokeb(kPlaneG, offset, 0);
    machine::pokeb(kPlaneB, offset, 0);
  }
}

void set_display_page(int16_t page) {
  machine::outp(kDisplayPage, static_cast<uint8_t>(page));
}

void set_draw_page(int16_t page) {
  machine::outp(kDrawPage, static_cast<uint8_t>(page));
}

void palette_set(int16_t number, int16_t red, int16_t green, int16_t blue) {
  machine::outp(kPaletteNumber, static_cast<uint8_t>(number));
  machine::outp(kPaletteRed, static_cast<uint8_t>(red));
  machine::outp(kPaletteGreen, static_cast<uint8_t>(green));
  machine::outp(kPaletteBlue, static_cast<uint8_t>(blue));
}

void palette_load_default() {
  for (int16_t n = 0; n < 16; ++n) {
    palette_set(n, default_palette_table[n][0], default_palette_table[n][1],
                default_palette_table[n][2]);
  }
}

void palette_restore_digital() {
  palette_load_default();
  machine::outp(kModeFlipFlop2, 0x00);  // 8 colours
  // The power-on digital palette: every colour code shows its own colour.
  machine::outp(kPaletteNumber, 0x37);
  machine::outp(kPaletteGreen, 0x15);
  machine::outp(kPaletteRed, 0x26);
  machine::outp(kPaletteBlue, 0x04);
}

void grcg_set_mode(uint8_t mode) {
  bool were_enabled = machine::interrupts_enabled();
  machine::cli();
  machine::outp(kGrcgMode, mode);
  machine::pokeb(0x0000, kWorkGrcgMode, mode);
  restore_interrupts(were_enabled);
}

void grcg_set_tile(int16_t colour) {
  bool were_enabled = machine::interrupts_enabled();
  machine::cli();
  for (int plane = 0; plane < 4; ++plane) {
    uint8_t tile = tile_byte(colour, plane);
    machine::outp(kGrcgTile, tile);
    machine::pokeb(0x0000, static_cast<uint16_t>(kWorkGrcgTile + plane), tile);
  }
  restore_interrupts(were_enabled);
}

void box_fill(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour) {
  grcg_set_mode(kGrcgRmw);
  grcg_set_tile(colour);
  uint16_t left_x = clamp(x1, 639);
  uint16_t right_x = clamp(x2, 639);
  if (right_x < left_x) std::swap(left_x, right_x);
  uint16_t left = static_cast<uint16_t>(0xFFFFu >> (left_x % 16));
  uint16_t right = static_cast<uint16_t>(0xFFFFu << (15 - right_x % 16));
  int count_between = right_x / 16 - left_x / 16 - 1;
  uint16_t top = clamp(y1, 399);
  uint16_t bottom = clamp(y2, 399);
  if (bottom < top) std::swap(top, bottom);
  uint16_t offset = static_cast<uint16_t>(top * kRowBytes + 2 * (left_x / 16));
  for (uint16_t row = top; row <= bottom; ++row) {
    store_run(offset, count_between, left, right);
    offset = static_cast<uint16_t>(offset + kRowBytes);
  }
  grcg_set_mode(kGrcgOff);
}

void line_hv(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour) {
  if (y1 == y2) {
    int16_t a = x1 < x2 ? x1 : x2;
    int16_t b = x1 < x2 ? x2 : x1;
    if (static_cast<uint16_t>(a) > 640 || b == 0 || static_cast<uint16_t>(y1) > 400) return;
    // a is 0 to 640 here, and b is at least a.
    uint16_t ua = static_cast<uint16_t>(a);
    uint16_t ub = static_cast<uint16_t>(b);
    grcg_quick_on(colour);
    uint16_t offset = static_cast<uint16_t>(static_cast<uint16_t>(y1) * kRowBytes + 2 * (ua / 16));
    int count_between = ub / 16 - ua / 16 - 1;
    store_run(offset, count_between, mask_table[ua % 16],
              static_cast<uint16_t>(~mask_table[ub % 16 + 1]));
    grcg_quick_off();
    return;
  }
  uint16_t top = static_cast<uint16_t>(y1);
  uint16_t bottom = static_cast<uint16_t>(y2);
  if (bottom < top) return;
  uint16_t ux1 = static_cast<uint16_t>(x1);
  uint16_t ux2 = static_cast<uint16_t>(x2);
  uint16_t mask = static_cast<uint16_t>(mask_table[ux1 % 16] &
                                        static_cast<uint16_t>(~mask_table[ux2 % 16 + 1]));
  uint16_t word_offset = static_cast<uint16_t>(2 * (ux1 / 16));
  grcg_quick_on(colour);
  // The end row y2 is left to the horizontal lines of a frame.
  for (uint16_t row = top; row != bottom; ++row) {
    store_pixels(static_cast<uint16_t>(row * kRowBytes + word_offset), mask);
  }
  grcg_quick_off();
}
