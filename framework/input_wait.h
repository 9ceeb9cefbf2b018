// The input wait: the next key from the keyboard BIOS, answered by the key click when enabled.
#pragma once

#include "pc98/system/keyboard.h"

KeyCode wait_key();
void key_click_beep();
