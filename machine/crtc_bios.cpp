// The CRT functions of int 18h and the two optional CRT BIOS extensions.
//
// Signature-C0A3h extension (requests with BX = C0A3h, and AX = FF01h-FF03h):
//   AH=0Bh  mode sense, AL with bit 6 set (the signature) and the extension's bit 4; bit 5
//           is set with bit 4, since FF03h gives exact counts
//   AH=0Ah  mode set, bit 4 of AL kept; the MS-DOS console's row mode follows
//   FF01h   remembers the present mode for FF02h
//   FF02h   gives back the mode remembered by FF01h (nothing when none is)
//   FF03h   BL = 0: AH = rows of the 20-row setting (20), AL = rows of the 25-row setting (25)
// Signature-5454h extension (BX = 5454h):
//   1800h   probe: AX = 5454h
//   180Ah   begins a session: remembers the present mode
//   1802h   the normal row counts for the session (our CRT has no others)
//   1804h   the session's mode sets (AH=0Ah) keep the MS-DOS console's row mode in step
//   (1802h and 1804h are taken with BX = 5454h or inside a session)
//   180Bh   ends the session and gives back the mode remembered by 180Ah
//   Outside a session, AH=18h without the probe's registers is the BIOS's buzzer off.
#include "machine/core.h"
#include "machine/hardware.h"
#include "machine/work_area.h"

namespace machine {

namespace {

constexpr uint16_t kSigC0a3 = 0xC0A3;
constexpr uint16_t kSig5454 = 0x5454;

uint8_t with_bit(uint8_t byte, uint8_t bit, bool on) {
  return static_cast<uint8_t>(on ? byte | bit : byte & ~bit);
}

}  // namespace

void Hardware::apply_crt_mode(uint8_t mode) {
  int rows_before = crt_.rows();
  bool line_before = crt_.vertical_line;
  crt_.mode = mode;
  crt_.vertical_line = !(mode & crt_mode::kSimpleGraphic);
  kcg_.set_dot_access(mode & crt_mode::kKcgDotAccess);
  changed_if(crt_.rows() != rows_before || crt_.vertical_line != line_before);
}

void Hardware::tell_console_rows() {
  machine_.ram()[work_area::kConsoleRowMode] = crt_.rows() == 25 ? 1 : 0;
}

// AH=0Ah: AL bit 0 20 rows, bit 1 40 columns, bit 2 simple graphics, bit 3 KCG dot access.
void Hardware::bios_crt_mode_set(Regs& r) {
  uint8_t mode =
      static_cast<uint8_t>((crt_.mode & ~crt_mode::kPlainBits) | (r.al() & crt_mode::kPlainBits));
  apply_crt_mode(mode);
}

// AH=0Bh: AL = the mode byte.
void Hardware::bios_crt_mode_sense(Regs& r) {
  r.set_al(crt_.mode);
}

void Hardware::bios_text_display(bool on) {
  changed_if(crt_.text_display != on);
  crt_.text_display = on;
}

void Hardware::bios_cursor_display(bool on) {
  changed_if(crt_.cursor_shown != on);
  crt_.cursor_shown = on;
}

void Hardware::bios_cursor_position(Regs& r) {
  set_cursor_offset(r.dx);
}

// AH=17h / 18h: the BIOS sets or resets the inhibit bit through port 37h.
void Hardware::bios_buzzer(bool on) {
  bool was = buzzer_.sounding();
  buzzer_.control(on ? 0x06 : 0x07);
  buzzer_changed(was);
}

// AH=1Bh: AL bit 0 = 1 dot access, 0 code access.
void Hardware::bios_kcg_access_mode(Regs& r) {
  bool dot = r.al() & 1;
  crt_.mode = with_bit(crt_.mode, crt_mode::kKcgDotAccess, dot);
  kcg_.set_dot_access(dot);
}

void Hardware::bios_graphics_display(bool on) {
  changed_if(crt_.graphics_display != on);
  crt_.graphics_display = on;
}

// AH=42h: CH bits 7-6 = 11b 640 x 400 (others are 200-line modes, shown as 400 lines here).
void Hardware::bios_graphics_mode(Regs& r) {
  changed_if(crt_.graphics_mode != r.ch());
  crt_.graphics_mode = r.ch();
}

bool Hardware::ext_c0a3_request(Regs& r) {
  const uint16_t request = r.ax;
  if (r.ah() == 0x0B && r.bx == kSigC0a3) {
    crt_.extension_requests.push_back(request);
    uint8_t al = crt_.mode | crt_mode::kC0a3Present;
    if (al & crt_mode::kExtendedRows) al |= crt_mode::kExactCounts;
    r.set_al(al);
    return true;
  }
  if (r.ah() == 0x0A && r.bx == kSigC0a3) {
    crt_.extension_requests.push_back(request);
    apply_crt_mode(r.al() & crt_mode::kExtensionBits);
    tell_console_rows();
    return true;
  }
  switch (request) {
    case 0xFF01:
      crt_.extension_requests.push_back(request);
      crt_.extension_mode_saved = true;
      crt_.extension_saved_mode = crt_.mode;
      return true;
    case 0xFF02:
      crt_.extension_requests.push_back(request);
      if (crt_.extension_mode_saved) {
        apply_crt_mode(crt_.extension_saved_mode);
        tell_console_rows();
        crt_.extension_mode_saved = false;
      }
      return true;
    case 0xFF03:
      crt_.extension_requests.push_back(request);
      if (r.bl() == 0) {
        r.set_ah(20);
        r.set_al(25);
      }
      return true;
    default:
      return false;
  }
}

bool Hardware::ext_5454_request(Regs& r) {
  const uint16_t request = r.ax;
  if (r.bx == kSig5454 && (request == 0x1800 || request == 0x180A || request == 0x180B)) {
    crt_.extension_requests.push_back(request);
    if (request == 0x1800) {
      r.ax = kSig5454;
    } else if (request == 0x180A) {
      crt_.extension_session = true;
      crt_.extension_mode_saved = true;
      crt_.extension_saved_mode = crt_.mode;
    } else {
      if (crt_.extension_mode_saved) {
        apply_crt_mode(crt_.extension_saved_mode);
        tell_console_rows();
      }
      crt_.extension_session = false;
      crt_.extension_follows_console = false;
      crt_.extension_mode_saved = false;
    }
    return true;
  }
  if ((request == 0x1802 || request == 0x1804) && (r.bx == kSig5454 || crt_.extension_session)) {
    crt_.extension_requests.push_back(request);
    if (request == 0x1804) crt_.extension_follows_console = true;
    return true;
  }
  if (r.ah() == 0x0A && crt_.extension_session && crt_.extension_follows_console) {
    crt_.extension_requests.push_back(request);
    bios_crt_mode_set(r);
    tell_console_rows();
    return true;
  }
  return false;
}

}  // namespace machine
