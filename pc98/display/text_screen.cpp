/*
 * Text output that stores words straight into the code plane at segment A000h and the attribute
 * plane at A200h, while the cursor and CRT mode go through int 18h and some switches through
 * escape sequences printed by MS-DOS. Columns and rows count from 1, and one byte offset serves
 * both planes. A string is written by fixing the stored position and then feeding its bytes singly
 * to text_write_byte, which holds a Shift-JIS lead byte in text_screen_state until the next byte
 * arrives. text_screen_enter has to run before text_screen_leave, because its saved mode byte can
 * decide what is undone.
 */
#include "pc98/display/text_screen.h"

#include <cstring>
#include <utility>

#include "crt/startup.h"
#include "machine/cpu.h"
#include "pc98/display/shift_jis.h"

TextScreenState text_screen_state;

namespace {

constexpr uint16_t kCodePlane = 0xA000;
constexpr uint16_t kAttrPlane = 0xA200;
constexpr uint16_t kDosWork = 0x0060;
constexpr uint16_t kCursorRow = 0x0110;
constexpr uint16_t kCursorColumn = 0x011C;
constexpr uint16_t kRowMode = 0x0113;
constexpr uint16_t kRowBytes = 160;

// The console escape sequences, each with its "$" terminator.
constexpr char kFunctionKeysHide[] = "\x1b[>1h$";
constexpr char kFunctionKeysShow[] = "\x1b[>1l$";
constexpr char kRows25[] = "\x1b[>3l$";
constexpr char kRows20[] = "\x1b[>3h$";

// The two CRT BIOS extensions answer probes of their own.
constexpr uint16_t kSignatureC0A3 = 0xC0A3;
constexpr uint16_t kSignature5454 = 0x5454;

// Column 3 of row 2 gives 1 * 160 + 2 * 2 = 164. Nothing is clipped: column 81 lands on the first
// cell of the next row.
uint16_t cell_offset(int16_t column, int16_t row) {
  return static_cast<uint16_t>((static_cast<uint16_t>(row) - 1u) * kRowBytes +
                               (static_cast<uint16_t>(column) - 1u) * 2u);
}

// Writes a "$"-ended sequence to the console through int 21h AH=09h.
void console_print(const char* sequence) {
  crt::FarBuffer buffer = crt::transfer_buffer();
  size_t n = std::strlen(sequence);
  // A sequence that does not fit the transfer buffer is dropped whole. The zero behind it is not
  // copied, since AH=09h stops at the "$".
  if (n > buffer.size) return;
  machine::far_write(buffer.seg, buffer.off, sequence, n);
  machine::Regs r;
  r.ax = 0x0900;
  r.ds = buffer.seg;
  r.dx = buffer.off;
  machine::int86(0x21, r);
}

// int 18h AH=0Bh with BX = C0A3h: the extension sets bit 6 of the mode byte.
bool probe_c0a3(machine::Regs& r) {
  // The registers belong to the caller so that text_screen_enter can take the mode byte from AL
  // after the probe.
  r = {};
  r.ax = 0x0B00;
  r.bx = kSignatureC0A3;
  machine::int86(0x18, r);
  return (r.al() & 0x40) != 0;
}

// int 18h AX=1800h with BX = 5454h: the extension answers AX = 5454h.
bool probe_5454() {
  machine::Regs r;
  r.ax = 0x1800;
  r.bx = kSignature5454;
  machine::int86(0x18, r);
  return r.ax == kSignature5454;
}

// Puts the corners in order (unsigned) and takes 0 as 1.
void order_rect(int16_t& x1, int16_t& y1, int16_t& x2, int16_t& y2) {
  // The swap comes before the zeros are replaced, so corners 5 and 0 become 0 and 5, then 1 and 5.
  // A negative coordinate compares as a large one.
  if (static_cast<uint16_t>(x2) < static_cast<uint16_t>(x1)) std::swap(x1, x2);
  if (static_cast<uint16_t>(y2) < static_cast<uint16_t>(y1)) std::swap(y1, y2);
  if (x1 == 0) x1 = 1;
  if (y1 == 0) y1 = 1;
  if (x2 == 0) x2 = 1;
  if (y2 == 0) y2 = 1;
}

// One block store of a word per cell, row by row.
void fill_rect(uint16_t plane, int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint16_t word) {
  // Both corners are included: equal corners make a rectangle one cell wide.
  uint16_t width = static_cast<uint16_t>(x2 - x1 + 1);
  uint16_t height = static_cast<uint16_t>(y2 - y1 + 1);
  uint16_t offset = cell_offset(x1, y1);
  for (uint16_t row = 0; row < height; ++row) {
    machine::far_fill_words(plane, offset, word, width);
    offset = static_cast<uint16_t>(offset + kRowBytes);
  }
}

}  // namespace

uint16_t text_cell_offset(int16_t column, int16_t row) {
  text_screen_state.text_position = cell_offset(column, row);
  return text_screen_state.text_position;
}

void text_put_code(int16_t column, int16_t row, uint8_t code) {
  // Uses cell_offset directly, so the position stored for text_write_string stays as it was.
  machine::pokew(kCodePlane, cell_offset(column, row), code);
}

void text_put_string(int16_t column, int16_t row, const char* text) {
  text_cell_offset(column, row);
  text_write_string(text);
}

void text_write_string(const char* text) {
  // Drops a lead byte left at the end of an earlier text, which would otherwise swallow the first
  // byte of this one.
  text_screen_state.sjis_lead = {false, 0};
  // Only this copy advances; a second call without a new text_cell_offset starts at the same cell
  // again.
  uint16_t position = text_screen_state.text_position;
  for (const char* p = text; *p != '\0'; ++p) text_write_byte(static_cast<uint8_t>(*p), position);
}

void text_write_byte(uint8_t byte, uint16_t& position) {
  if (text_screen_state.sjis_lead.pending) {
    text_screen_state.sjis_lead.pending = false;
    if (is_sjis_trail(byte)) {
      JisCode jis = sjis_to_jis(text_screen_state.sjis_lead.byte, byte);
      // The code word holds the first JIS byte less 20h in its low half and the second in its high
      // half. Bytes 82h A0h convert to 24h 22h, so the cells get 2204h and then A204h.
      uint8_t k = static_cast<uint8_t>(jis.j1 - 0x20);
      uint16_t word = static_cast<uint16_t>(k | (jis.j2 << 8));
      machine::pokew(kCodePlane, position, word);
      position = static_cast<uint16_t>(position + 2);
      // Codes with k from 09h to 0Bh take a single cell; the others need a second one, marked by
      // bit 15.
      if (k < 0x09 || k > 0x0B) {
        machine::pokew(kCodePlane, position, static_cast<uint16_t>(word | 0x8000));
        position = static_cast<uint16_t>(position + 2);
      }
      return;
    }
    // A lead byte without its trail byte: its cell is skipped and keeps what it held.
    position = static_cast<uint16_t>(position + 2);
  }
  // A byte refused as a trail byte also arrives here and is handled afresh: 82h then 20h skips one
  // cell and writes a blank into the next.
  if (is_sjis_lead(byte)) {
    text_screen_state.sjis_lead = {true, byte};
    return;
  }
  machine::pokew(kCodePlane, position, byte);
  position = static_cast<uint16_t>(position + 2);
}

void text_clear_rect(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  order_rect(x1, y1, x2, y2);
  fill_rect(kCodePlane, x1, y1, x2, y2, 0x0020);
  // E1h is colour 7 with the visible bit: 7 * 32 + 1.
  fill_rect(kAttrPlane, x1, y1, x2, y2, 0x00E1);
}

void text_set_attr_rect(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour,
                        int16_t extra) {
  order_rect(x1, y1, x2, y2);
  // Colour bits 0-2 land in bits 5-7; visible bit and extra bits added, all in 8 bits.
  uint8_t attr = static_cast<uint8_t>(static_cast<uint16_t>(colour) * 32u);
  // Colour 2 with extra 4 gives 40h + 1 + 4 = 45h. The parts are added, not OR-ed, so extra must
  // leave bit 0 clear or it carries into bit 1.
  attr = static_cast<uint8_t>(attr + 1u + static_cast<uint16_t>(extra));
  fill_rect(kAttrPlane, x1, y1, x2, y2, attr);
}

int16_t text_show_cursor(int16_t on) {
  machine::Regs r;
  r.ax = on != 0 ? 0x1100 : 0x1200;
  machine::int86(0x18, r);
  return 0;
}

void text_set_cursor(int16_t column, int16_t row) {
  if (column == 0) column = 1;
  if (row == 0) row = 1;
  // MS-DOS's work area counts rows and columns from 0, hence the subtraction; the BIOS request
  // below takes the byte offset instead.
  machine::pokeb(kDosWork, kCursorRow, static_cast<uint8_t>(row - 1));
  machine::pokeb(kDosWork, kCursorColumn, static_cast<uint8_t>(column - 1));
  machine::Regs r;
  r.ax = 0x1300;
  r.dx = cell_offset(column, row);
  machine::int86(0x18, r);
}

void text_function_keys(int16_t show) {
  console_print(show != 0 ? kFunctionKeysShow : kFunctionKeysHide);
}

void text_screen_enter() {
  machine::Regs r;
  if (probe_c0a3(r)) {
    text_screen_state.saved_crt_mode = r.al();
    // The mode byte is already saved here, but a screen with 25 rows needs no switch.
    if (text_row_count() == 25) return;
    machine::Regs s;
    s.ax = 0xFF01;
    machine::int86(0x18, s);
    s = {};
    // The mask CEh clears bits 0, 4 and 5 and keeps the rest: a saved 71h is sent as 40h.
    s.ax = static_cast<uint16_t>(0x0A00 | (text_screen_state.saved_crt_mode & 0xCE));
    s.bx = kSignatureC0A3;
    machine::int86(0x18, s);
    return;
  }
  if (probe_5454()) {
    // Registers carry over from one request to the next, as the BIOS leaves them.
    r = {};
    r.ax = 0x180A;
    r.bx = kSignature5454;
    machine::int86(0x18, r);
    r.ax = 0x1802;
    machine::int86(0x18, r);
    r.ax = 0x1804;
    machine::int86(0x18, r);
    r.ax = 0x0B00;
    machine::int86(0x18, r);
    text_screen_state.saved_crt_mode = r.al();
    if (text_screen_state.saved_crt_mode & 0x01) {
      r.ax = 0x0A00;
      machine::int86(0x18, r);
    }
    return;
  }
  r = {};
  r.ax = 0x0B00;
  machine::int86(0x18, r);
  text_screen_state.saved_crt_mode = r.al();
  if (text_screen_state.saved_crt_mode & 0x01) console_print(kRows25);
}

void text_screen_leave() {
  machine::Regs r;
  // Probes again instead of remembering the route taken on entry; the saved mode byte counts only
  // when neither extension answers.
  if (probe_c0a3(r)) {
    r = {};
    r.ax = 0xFF02;
    machine::int86(0x18, r);
    return;
  }
  if (probe_5454()) {
    r = {};
    r.ax = 0x180B;
    r.bx = kSignature5454;
    machine::int86(0x18, r);
    return;
  }
  // Tests the same bit that made text_screen_enter print the 25-row sequence, so a layout that was
  // not changed is left alone.
  if (text_screen_state.saved_crt_mode & 0x01) console_print(kRows20);
}

int16_t text_row_count() {
  machine::Regs r;
  r.ax = 0x0B00;
  r.bx = kSignatureC0A3;
  machine::int86(0x18, r);
  uint8_t mode = r.al();
  int16_t rows_20 = 20;
  int16_t rows_25 = 25;
  if (mode & 0x10) {
    r.ax = 0xFF03;
    r.set_bl(0x00);
    machine::int86(0x18, r);
    rows_20 = r.ah();
    rows_25 = r.al();
    // With bit 5 clear each reported count is one short: answers of 19 and 24 become 20 and 25.
    if ((mode & 0x20) == 0) {
      ++rows_20;
      ++rows_25;
    }
  }
  return machine::peekb(kDosWork, kRowMode) != 0 ? rows_25 : rows_20;
}

int16_t string_length(const char* text) {
  // Counts bytes, so a double-byte character adds 2.
  return static_cast<int16_t>(std::strlen(text));
}
