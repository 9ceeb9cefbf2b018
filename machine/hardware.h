// The PC-9801's hardware and BIOS: keyboard buffer, CRT (text display, cursor, row mode),
// graphics planes with GRCG and palettes, kanji character generator, buzzer, and int 18h.
// Each part keeps its state in a class of its own (keyboard.h, crt.h, graphics.h, palette.h,
// kcg.h, buzzer.h); this class wires them to the ports (io.cpp), the memory map, the BIOS
// (bios.cpp dispatching to keyboard.cpp and crt_bios.cpp) and the monitor (snapshot).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "machine/buzzer.h"
#include "machine/crtc.h"
#include "machine/display_state.h"
#include "machine/graphics.h"
#include "machine/kcg.h"
#include "machine/keyboard.h"
#include "machine/palette.h"
#include "machine/regs.h"

namespace machine {

class Core;

class Hardware {
 public:
  explicit Hardware(Core& machine);
  ~Hardware();
  Hardware(const Hardware&) = delete;
  Hardware& operator=(const Hardware&) = delete;

  // Power-on state: work areas 0000:0400h-05FFh, palettes, CRT mode, KCG.
  void power_on();

  // I/O ports (io.cpp). Unmapped ports read FFh.
  void out(uint16_t port, uint8_t value);
  uint8_t in(uint16_t port);

  // Memory-mapped devices: the KCG window A4000h-A4FFFh, the graphics planes A8000h-BFFFFh and
  // E0000h-E7FFFh (through the GRCG when it is on). Called by the machine's memory map.
  static bool maps(uint32_t linear);
  uint8_t mem_read(uint32_t linear);
  void mem_write(uint32_t linear, uint8_t value);
  // A run of n bytes within one device window (memory_map.h), with the effect of n single
  // accesses in order; mem_fill_run writes pattern[(phase + i) & 1] as byte i.
  void mem_read_run(uint32_t linear, uint8_t* dst, size_t n);
  void mem_write_run(uint32_t linear, const uint8_t* src, size_t n);
  void mem_fill_run(uint32_t linear, const uint8_t pattern[2], size_t phase, size_t n);

  // int 18h, the BIOS (bios.cpp). Also called by MS-DOS itself (not traced then).
  void int18(Regs& regs);

  // The keyboard BIOS buffer (16 keys). STOP and COPY put nothing in it.
  bool push_key(uint16_t key_code);
  bool pop_key(uint16_t& key_code);
  bool peek_key(uint16_t& key_code) const;
  int keys_waiting() const;
  void clear_keys();

  // The MS-DOS console keeps these in step with its own state.
  void set_cursor_offset(uint16_t offset);
  void set_function_key_line(bool shown);
  void set_rows(int rows);  // 25 or 20
  int rows() const;

  void snapshot(DisplaySnapshot& out) const;

  // ---- for tests and debugging ----
  // Every request the configured CRT BIOS extension took, as AX on entry, in order.
  const std::vector<uint16_t>& crt_extension_requests() const { return crt_.extension_requests; }
  // The CRT mode byte as int 18h AH=0Bh reports it (without an extension's signature bit).
  uint8_t crt_mode() const { return crt_.mode; }
  bool buzzer_sounding() const { return buzzer_.sounding(); }
  // Replaces the character generator's dot patterns (default: machine/font_rom.h).
  void set_glyph_source(GlyphSource source) { kcg_.set_source(source); }

 private:
  // keyboard.cpp: int 18h AH=00h-05h.
  void bios_key_wait(Regs& r);
  void bios_key_peek(Regs& r);
  void bios_key_shift_state(Regs& r);
  void bios_key_init(Regs& r);
  void bios_key_read(Regs& r);

  // crt_bios.cpp: int 18h CRT and graphics display functions, and the two extensions.
  void bios_crt_mode_set(Regs& r);
  void bios_crt_mode_sense(Regs& r);
  void bios_text_display(bool on);
  void bios_cursor_display(bool on);
  void bios_cursor_position(Regs& r);
  void bios_buzzer(bool on);
  void bios_kcg_access_mode(Regs& r);
  void bios_graphics_display(bool on);
  void bios_graphics_mode(Regs& r);
  bool ext_c0a3_request(Regs& r);  // true: the extension took the request
  bool ext_5454_request(Regs& r);
  // Applies a CRT mode byte: rows, vertical-line mode, KCG access.
  void apply_crt_mode(uint8_t mode);
  // An extension that changes the rows keeps the MS-DOS console's row-mode byte in step.
  void tell_console_rows();

  // Small helpers shared by the parts.
  void changed_if(bool changed);
  void buzzer_changed(bool was_sounding);

  Core& machine_;
  KeyBuffer keys_;
  Crt crt_;
  Graphics graphics_;
  Palette palette_;
  Kcg kcg_;
  SystemPortC buzzer_;
};

}  // namespace machine
