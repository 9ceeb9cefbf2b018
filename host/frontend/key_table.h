// The PC-9801 keyboard's KeyCodes (machine/key_codes.h) by name and by character: one table for
// the key script, the terminal and the window.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "machine/key_codes.h"

namespace host {

using ::KeyCode;

// A key by name, case-insensitive: esc tab space enter bs up down left right help home ins del
// rollup rolldown xfer nfer f1..f10 kp0..kp9 comma.
std::optional<KeyCode> key_for_name(std::string_view name);

// A printable ASCII character (20h-7Eh) typed on the main keyboard, with SHIFT where the
// PC-9801 keyboard needs it: '1' -> 0131h, 'q' -> 1071h, 'Q' -> 1051h, '!' -> 0121h.
std::optional<KeyCode> key_for_char(char c);

// CTRL with a letter: the letter's scan code and 01h-1Ah (CTRL+C -> 2B03h).
std::optional<KeyCode> key_for_ctrl_letter(char letter);

}  // namespace host
