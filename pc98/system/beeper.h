// The buzzer, switched by bit 3 of the system 8255's port C through control port 37h.
#pragma once

#include <cstdint>

void buzzer_on();
void buzzer_off_after(uint16_t iterations);
void beep_normal();
