// Port C of the system 8255 (read at 35h, bit set/reset through control port 37h). Bit 3
// inhibits the buzzer: reset it and the buzzer sounds at the pitch of 8253 counter 1.
#pragma once

#include <cstdint>

namespace machine {

class SystemPortC {
 public:
  static constexpr uint8_t kBuzzerInhibit = 0x08;

  void reset() { value_ = kBuzzerInhibit; }
  uint8_t value() const { return value_; }
  bool sounding() const { return !(value_ & kBuzzerInhibit); }

  // A write to port 35h.
  void set(uint8_t value) { value_ = value; }
  // A write to control port 37h: bit 7 clear is the bit set/reset command, bits 3-1 the bit,
  // bit 0 its new value. Mode words (bit 7 set) change no bit of port C here.
  void control(uint8_t command);

 private:
  uint8_t value_ = kBuzzerInhibit;
};

}  // namespace machine
