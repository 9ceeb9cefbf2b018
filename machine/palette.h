// The palettes and mode flip-flop 2 (port 6Ah): in 8-colour (digital) mode ports A8h-AEh are
// the four digital palette registers, each holding two colours; in 16-colour (analog) mode A8h
// selects an entry and AAh, ACh, AEh set its green, red and blue intensity (4 bits).
#pragma once

#include <array>
#include <cstdint>

namespace machine {

class Palette {
 public:
  static constexpr int kEntries = 16;
  enum Component { kRed = 0, kGreen = 1, kBlue = 2 };

  void reset();

  // A write to port 6Ah. True when the colour mode changed.
  bool set_mode_flip_flop(uint8_t value);
  // A write to port A8h, AAh, ACh or AEh. True when a colour that the monitor shows changed.
  bool write(uint16_t port, uint8_t value);

  bool analog_mode() const { return analog_mode_; }
  uint8_t selected_entry() const { return entry_; }
  // red, green, blue intensity 0-15 of an analog entry.
  const std::array<uint8_t, 3>& analog(int entry) const { return analog_[entry]; }
  // The GRB nibble of a digital colour code 0-7.
  uint8_t digital(int code) const;

 private:
  bool analog_mode_ = false;
  uint8_t entry_ = 0;
  std::array<std::array<uint8_t, 3>, kEntries> analog_{};
  // The digital registers as written to A8h, AAh, ACh, AEh.
  std::array<uint8_t, 4> digital_{};
};

}  // namespace machine
