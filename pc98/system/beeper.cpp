#include "pc98/system/beeper.h"

#include "machine/cpu.h"

namespace {

// The system 8255's control port: bit set/reset commands for port C, bit 3 the buzzer inhibit.
constexpr uint16_t kPpiControl = 0x37;
constexpr uint8_t kBuzzerSound = 0x06;
constexpr uint8_t kBuzzerSilent = 0x07;
constexpr uint16_t kClickLength = 40960;

}  // namespace

void buzzer_on() {
  machine::outp(kPpiControl, kBuzzerSound);
}

void buzzer_off_after(uint16_t iterations) {
  machine::delay_loop(iterations);
  machine::outp(kPpiControl, kBuzzerSilent);
}

void beep_normal() {
  buzzer_on();
  buzzer_off_after(kClickLength);
}
