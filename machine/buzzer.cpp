// The buzzer. The program never sets its pitch, so 8253 counter 1 stays at the default tone of
// about 2 kHz and the host's buzzer hook is only told on and off.
#include "machine/buzzer.h"

#include "machine/core.h"
#include "machine/hardware.h"

namespace machine {

void SystemPortC::control(uint8_t command) {
  if (command & 0x80) return;
  uint8_t bit = static_cast<uint8_t>(1u << ((command >> 1) & 7));
  if (command & 1) {
    value_ |= bit;
  } else {
    value_ = static_cast<uint8_t>(value_ & ~bit);
  }
}

// Tells the host when a write to port C switched the buzzer on or off.
void Hardware::buzzer_changed(bool was_sounding) {
  if (buzzer_.sounding() != was_sounding) machine_.buzzer_event(buzzer_.sounding());
}

}  // namespace machine
