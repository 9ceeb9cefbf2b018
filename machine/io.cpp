// The I/O ports of the emulated PC-9801: one switch, a register on each case. Ports that no
// device claims read FFh and ignore writes; write-only registers read FFh too.
#include "machine/core.h"
#include "machine/hardware.h"

namespace machine {

void Hardware::out(uint16_t port, uint8_t value) {
  const bool grcg = machine_.config().grcg_present;
  switch (port) {
    case 0x35: {  // system 8255 port C
      bool was = buzzer_.sounding();
      buzzer_.set(value);
      buzzer_changed(was);
      break;
    }
    case 0x37: {  // system 8255 control: bit set/reset of port C
      bool was = buzzer_.sounding();
      buzzer_.control(value);
      buzzer_changed(was);
      break;
    }
    case 0x68:  // mode flip-flop 1: bits 3-1 the flip-flop, bit 0 its value
      // The BIOS's mode byte is not touched: only int 18h changes it.
      if (value == 0x0A || value == 0x0B) {  // KCG code / dot access
        kcg_.set_dot_access(value & 1);
      } else if (value == 0x00 || value == 0x01) {  // attribute bit 4: vertical line / graphics
        changed_if(crt_.vertical_line != !(value & 1));
        crt_.vertical_line = !(value & 1);
      }
      break;
    case 0x6A:  // mode flip-flop 2: colour mode
      changed_if(palette_.set_mode_flip_flop(value));
      break;
    case 0x73:  // 8253 counter 1: the buzzer's pitch (the default tone is kept)
    case 0x77:  // 8253 control word
      break;
    case 0x7C:  // GRCG mode
      if (grcg) graphics_.set_grcg_mode(value);
      break;
    case 0x7E:  // GRCG tile
      if (grcg) graphics_.set_grcg_tile(value);
      break;
    case 0xA1:  // KCG code: JIS second byte
      kcg_.set_j2(value);
      break;
    case 0xA3:  // KCG code: JIS first byte - 20h
      kcg_.set_j1_minus_20(value);
      break;
    case 0xA4:  // graphics page displayed
      changed_if(graphics_.set_display_page(value));
      break;
    case 0xA5:  // KCG line and half
      kcg_.set_line(value);
      break;
    case 0xA6:  // graphics page the CPU reaches
      graphics_.set_draw_page(value);
      break;
    case 0xA8:  // digital palette colours 3, 7 / analog palette entry number
    case 0xAA:  // digital palette colours 1, 5 / analog green
    case 0xAC:  // digital palette colours 2, 6 / analog red
    case 0xAE:  // digital palette colours 0, 4 / analog blue
      changed_if(palette_.write(port, value));
      break;
    default:
      break;
  }
}

uint8_t Hardware::in(uint16_t port) {
  switch (port) {
    case 0x35:  // system 8255 port C
      return buzzer_.value();
    case 0xA9:  // KCG: eight dots of the selected line and half
      return kcg_.read_dots();
    default:
      return 0xFF;
  }
}

}  // namespace machine
