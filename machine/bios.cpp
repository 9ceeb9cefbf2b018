// int 18h, the PC-9801 BIOS: keyboard (keyboard.cpp) and CRT (crt_bios.cpp). An optional CRT
// BIOS extension (MachineConfig::crt_extension) sees each request first, as a resident
// extension hooked into the vector would. Functions the machine does not know are ignored and
// leave every register as it was.
#include "machine/core.h"
#include "machine/hardware.h"

namespace machine {

void Hardware::int18(Regs& r) {
  switch (machine_.config().crt_extension) {
    case CrtExtension::sig_c0a3:
      if (ext_c0a3_request(r)) return;
      break;
    case CrtExtension::sig_5454:
      if (ext_5454_request(r)) return;
      break;
    case CrtExtension::none:
      break;
  }
  switch (r.ah()) {
    case 0x00:  // keyboard: wait for a key and take it
      bios_key_wait(r);
      break;
    case 0x01:  // keyboard: look at the next key
      bios_key_peek(r);
      break;
    case 0x02:  // keyboard: shift state
      bios_key_shift_state(r);
      break;
    case 0x03:  // keyboard: initialise the interface
      bios_key_init(r);
      break;
    case 0x05:  // keyboard: take a key without waiting
      bios_key_read(r);
      break;
    case 0x0A:  // CRT mode set
      bios_crt_mode_set(r);
      break;
    case 0x0B:  // CRT mode sense
      bios_crt_mode_sense(r);
      break;
    case 0x0C:  // text display on
      bios_text_display(true);
      break;
    case 0x0D:  // text display off
      bios_text_display(false);
      break;
    case 0x11:  // cursor display on
      bios_cursor_display(true);
      break;
    case 0x12:  // cursor display off
      bios_cursor_display(false);
      break;
    case 0x13:  // cursor position: DX = text VRAM offset
      bios_cursor_position(r);
      break;
    case 0x17:  // buzzer on
      bios_buzzer(true);
      break;
    case 0x18:  // buzzer off
      bios_buzzer(false);
      break;
    case 0x1B:  // KCG access mode: AL = 0 code, 1 dot
      bios_kcg_access_mode(r);
      break;
    case 0x40:  // graphics display on
      bios_graphics_display(true);
      break;
    case 0x41:  // graphics display off
      bios_graphics_display(false);
      break;
    case 0x42:  // graphics mode: CH = C0h 640 x 400 colour
      bios_graphics_mode(r);
      break;
    default:
      break;
  }
}

}  // namespace machine
