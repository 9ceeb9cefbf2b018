// Palettes.
//   digital registers: A8h = colours 3 (high nibble) and 7 (low), AAh = 1 and 5, ACh = 2 and 6,
//                      AEh = 0 and 4; a nibble is GRB (bit 2 G, bit 1 R, bit 0 B)
//   analog: A8h entry 0-15, AAh green, ACh red, AEh blue; only the low four bits count
//   mode flip-flop 2: 00h 8-colour, 01h 16-colour; other commands (41h...) change nothing shown
#include "machine/palette.h"

namespace machine {

namespace {

// Power-on digital palette: every colour code shows its own colour.
constexpr std::array<uint8_t, 4> kPowerOnDigital = {0x37, 0x15, 0x26, 0x04};

// Which register and nibble hold a digital colour code.
struct DigitalSlot {
  int reg;
  int shift;
};
constexpr std::array<DigitalSlot, 8> kDigitalSlot = {{
    {3, 4},
    {1, 4},
    {2, 4},
    {0, 4},
    {3, 0},
    {1, 0},
    {2, 0},
    {0, 0},
}};

int register_of(uint16_t port) {
  return (port - 0xA8) / 2;
}

}  // namespace

void Palette::reset() {
  analog_mode_ = false;
  entry_ = 0;
  digital_ = kPowerOnDigital;
  // Analog entries at power-on: 0-7 the eight colours at a medium intensity (bit 0 blue, bit 1
  // red, bit 2 green, as the planes are), 8 grey, 9-15 the bright colours.
  for (int n = 0; n < kEntries; ++n) {
    uint8_t level = n < 8 ? 10 : 15;
    if (n == 8) {
      analog_[n] = {7, 7, 7};
      continue;
    }
    analog_[n][kBlue] = (n & 1) ? level : 0;
    analog_[n][kRed] = (n & 2) ? level : 0;
    analog_[n][kGreen] = (n & 4) ? level : 0;
  }
}

bool Palette::set_mode_flip_flop(uint8_t value) {
  if (value != 0x00 && value != 0x01) return false;
  bool analog = value == 0x01;
  if (analog == analog_mode_) return false;
  analog_mode_ = analog;
  return true;
}

bool Palette::write(uint16_t port, uint8_t value) {
  int reg = register_of(port);
  if (!analog_mode_) {
    if (digital_[reg] == value) return false;
    digital_[reg] = value;
    return true;
  }
  if (port == 0xA8) {
    entry_ = value & 0x0F;
    return false;
  }
  static constexpr Component kComponentOf[4] = {kRed, kGreen, kRed, kBlue};
  uint8_t& level = analog_[entry_][kComponentOf[reg]];
  uint8_t next = value & 0x0F;
  if (level == next) return false;
  level = next;
  return true;
}

uint8_t Palette::digital(int code) const {
  const DigitalSlot& slot = kDigitalSlot[code & 7];
  return (digital_[slot.reg] >> slot.shift) & 0x07;
}

}  // namespace machine
