#include "pc98/system/keyboard.h"

#include "crt/startup.h"
#include "machine/cpu.h"

uint8_t cursor_key_save[4][6] = {};

namespace {

// Key numbers of the int DCh key-definition service: up, left, right, down.
constexpr uint16_t kFirstCursorKey = 0x0019;
constexpr uint8_t kReadDefinition = 0x0C;
constexpr uint8_t kSetDefinition = 0x0D;

// One character each, for MS-DOS console input: up 0Bh, left 08h, right 0Ch, down 0Ah.
constexpr uint8_t kNewDefinitions[4][2] = {{0x0B, 0x00}, {0x08, 0x00}, {0x0C, 0x00}, {0x0A, 0x00}};

// int DCh with CL = function, AX = key and DS:DX at the transfer buffer.
void key_definition_request(uint8_t function, uint16_t key, const crt::FarBuffer& buffer) {
  machine::Regs r;
  r.ax = key;
  r.set_cl(function);
  r.ds = buffer.seg;
  r.dx = buffer.off;
  machine::int86(0xDC, r);
}

}  // namespace

KeyCode read_key() {
  machine::Regs r;
  r.ax = 0x0000;
  machine::int86(0x18, r);
  return r.ax;
}

KeyCode poll_key() {
  machine::Regs r;
  r.ax = 0x0500;
  machine::int86(0x18, r);
  return r.bh() != 0 ? r.ax : 0;
}

void get_time_of_day(int16_t* hour, int16_t* minute, int16_t* second) {
  machine::Regs r;
  r.ax = 0x2C00;
  machine::int86(0x21, r);
  *hour = r.ch();
  *minute = r.cl();
  *second = r.dh();
}

void set_cursor_keys() {
  crt::FarBuffer buffer = crt::transfer_buffer();
  for (uint16_t i = 0; i < 4; ++i) {
    uint16_t key = static_cast<uint16_t>(kFirstCursorKey + i);
    // MS-DOS fills the 6-byte slot in emulated memory; the copy is kept here.
    machine::far_fill_words(buffer.seg, buffer.off, 0, sizeof cursor_key_save[i] / 2);
    key_definition_request(kReadDefinition, key, buffer);
    machine::far_read(buffer.seg, buffer.off, cursor_key_save[i], sizeof cursor_key_save[i]);
    machine::far_write(buffer.seg, buffer.off, kNewDefinitions[i], sizeof kNewDefinitions[i]);
    key_definition_request(kSetDefinition, key, buffer);
  }
}

void restore_cursor_keys() {
  crt::FarBuffer buffer = crt::transfer_buffer();
  for (uint16_t i = 0; i < 4; ++i) {
    machine::far_write(buffer.seg, buffer.off, cursor_key_save[i], sizeof cursor_key_save[i]);
    key_definition_request(kSetDefinition, static_cast<uint16_t>(kFirstCursorKey + i), buffer);
  }
}
