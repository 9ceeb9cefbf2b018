// Keyboard BIOS, the MS-DOS clock and the cursor-key definitions.
#pragma once

#include <cstdint>

#include "machine/key_codes.h"

extern uint8_t cursor_key_save[4][6];  // definitions of up, left, right, down before the run

KeyCode read_key();
KeyCode poll_key();
void get_time_of_day(int16_t* hour, int16_t* minute, int16_t* second);
void set_cursor_keys();
void restore_cursor_keys();
