// SDL's keyboard events as PC-9801 KeyCodes, through the one key table (host/key_table.h).
// Keys that type no character (function keys, cursor keys, ESC, Enter...) and CTRL with a letter
// come from key-down events; printable characters come from text-input events, so that SHIFT
// and the host's keyboard layout have already made the character, which the table then puts on
// the PC-9801 key that types it.
#pragma once

#include <SDL.h>

#include <optional>
#include <vector>

#include "host/frontend/key_table.h"

namespace host {

// The KeyCode of a key-down event, or nothing (a printable key, a key the PC-9801 lacks, or one
// the window keeps for itself: Alt+Enter, F12).
std::optional<KeyCode> key_for_keydown(SDL_Keycode sym, uint16_t mod);

// The KeyCodes of a text-input event's UTF-8 text; characters outside printable ASCII are
// dropped (the PC-9801 keyboard has no key for them).
std::vector<KeyCode> keys_for_text(const char* utf8);

// Alt+Enter: full screen on and off.
bool is_fullscreen_toggle(SDL_Keycode sym, uint16_t mod);
// F12: the screenshot.
bool is_screenshot_key(SDL_Keycode sym, uint16_t mod);

}  // namespace host
