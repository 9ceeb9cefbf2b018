// The hardware as one machine part: power-on, the memory-mapped devices, the console's hooks and
// the monitor's snapshot.
#include "machine/hardware.h"

#include "machine/core.h"
#include "machine/key_codes.h"
#include "machine/memory_map.h"
#include "machine/work_area.h"

namespace machine {

namespace {

// The end is exclusive, so A4FFFh is the last KCG byte. The accessors below test this range before
// turning to graphics_, whose plane_of knows no such window and would answer FFh.
constexpr uint32_t kKcgWindowStart = 0xA4000;
constexpr uint32_t kKcgWindowEnd = 0xA5000;

}  // namespace

Hardware::Hardware(Core& machine) : machine_(machine) {}
Hardware::~Hardware() = default;

void Hardware::power_on() {
  const MachineConfig& config = machine_.config();
  work_area::power_on(machine_.ram(), config);
  keys_.reset();
  crt_.reset(config.start_in_20_rows);
  graphics_.reset();
  palette_.reset();
  kcg_.reset();
  buzzer_.reset();
  // Marked without a comparison, since the resets above replace the state whatever it was before.
  machine_.mark_display_changed();
}

void Hardware::changed_if(bool changed) {
  if (changed) machine_.mark_display_changed();
}

bool Hardware::maps(uint32_t linear) {
  return is_device(memory_span(linear).area);
}

uint8_t Hardware::mem_read(uint32_t linear) {
  if (linear >= kKcgWindowStart && linear < kKcgWindowEnd) {
    return kcg_.window_read(static_cast<uint16_t>(linear - kKcgWindowStart));
  }
  return graphics_.read(linear);
}

void Hardware::mem_write(uint32_t linear, uint8_t value) {
  // The KCG window takes user-defined glyphs on the real machine; those are not emulated.
  if (linear >= kKcgWindowStart && linear < kKcgWindowEnd) return;
  // A byte stored on the hidden page reports false, so drawing there leaves the display unmarked
  // until set_display_page switches to that page.
  changed_if(graphics_.write(linear, value));
}

void Hardware::mem_read_run(uint32_t linear, uint8_t* dst, size_t n) {
  if (linear >= kKcgWindowStart && linear < kKcgWindowEnd) {
    for (size_t i = 0; i < n; ++i) dst[i] = mem_read(linear + static_cast<uint32_t>(i));
    return;
  }
  graphics_.read_run(linear, dst, n);
}

void Hardware::mem_write_run(uint32_t linear, const uint8_t* src, size_t n) {
  if (linear >= kKcgWindowStart && linear < kKcgWindowEnd) return;  // as mem_write
  changed_if(graphics_.write_run(linear, src, n));
}

// The phase keeps a two-byte pattern aligned when a fill is split into runs: phase 1 with n = 3
// stores pattern[1], pattern[0], pattern[1].
void Hardware::mem_fill_run(uint32_t linear, const uint8_t pattern[2], size_t phase, size_t n) {
  if (linear >= kKcgWindowStart && linear < kKcgWindowEnd) return;  // as mem_write
  changed_if(graphics_.fill_run(linear, pattern, phase, n));
}

bool Hardware::push_key(uint16_t key_code) {
  // STOP and COPY are the BIOS's own keys: nothing goes into the buffer.
  const uint8_t scan = scan_code_of(key_code);
  // True here means the key was dealt with, not that it was queued; keys_waiting does not grow.
  if (scan == kKeyStopScan || scan == kKeyCopyScan) return true;
  return keys_.push(key_code);
}
bool Hardware::pop_key(uint16_t& key_code) {
  return keys_.pop(key_code);
}
bool Hardware::peek_key(uint16_t& key_code) const {
  return keys_.peek(key_code);
}
int Hardware::keys_waiting() const {
  return keys_.size();
}
void Hardware::clear_keys() {
  keys_.reset();
}

void Hardware::set_cursor_offset(uint16_t offset) {
  // The comparison has to come before the assignment, or no change would ever be seen.
  changed_if(crt_.cursor_offset != offset);
  crt_.cursor_offset = offset;
}

void Hardware::set_function_key_line(bool shown) {
  changed_if(crt_.function_key_line != shown);
  crt_.function_key_line = shown;
}

// Any count other than 20 selects 25 rows; the other bits of the mode byte are kept.
void Hardware::set_rows(int rows) {
  uint8_t mode = static_cast<uint8_t>(rows == 20 ? crt_.mode | crt_mode::kTwentyRows
                                                 : crt_.mode & ~crt_mode::kTwentyRows);
  changed_if(mode != crt_.mode);
  crt_.mode = mode;
}

int Hardware::rows() const {
  return crt_.rows();
}

void Hardware::snapshot(DisplaySnapshot& out) const {
  const uint8_t* ram = machine_.ram();
  for (int i = 0; i < kTextWords; ++i) {
    // The code is a little-endian word: bytes 34h, 12h give 1234h. Attributes share the two-byte
    // stride, but only the even byte is read.
    out.text_code[i] = static_cast<uint16_t>(ram[0xA0000 + 2 * i] | (ram[0xA0001 + 2 * i] << 8));
    out.text_attr[i] = ram[0xA2000 + 2 * i];
  }
  // Both pages are handed over, and display_page tells the reader which one is shown.
  for (int page = 0; page < Graphics::kPages; ++page) {
    for (int n = 0; n < Graphics::kPlanes; ++n) out.plane[page][n] = graphics_.plane(page, n);
  }
  for (int e = 0; e < Palette::kEntries; ++e) out.analog_palette[e] = palette_.analog(e);
  for (int c = 0; c < 8; ++c) out.digital_palette[c] = palette_.digital(c);
  out.analog_mode = palette_.analog_mode();
  out.display_page = graphics_.display_page();
  out.text_display = crt_.text_display;
  out.graphics_display = crt_.graphics_display;
  out.cursor_shown = crt_.cursor_shown;
  out.cursor_offset = crt_.cursor_offset;
  out.rows = crt_.rows();
  out.function_key_line = crt_.function_key_line;
  out.vertical_line_mode = crt_.vertical_line;
}

}  // namespace machine
