// The input wait: the next key from the keyboard BIOS, answered by the key click when enabled.
#pragma once

#include "pc98/system/keyboard.h"

KeyCode wait_key();
void key_click_beep();
// Shows what was printed at once and waits for a key (without the click), so that a message can
// be read before more follows or the screen changes.
void wait_for_reader();
