/*
 * Keeps a table of byte strings for the function and editing keys and copies them to and from
 * emulated memory. A scan code becomes a key number, and that number selects the string to
 * deliver. Block transfers and the defaults both store through set_definition, which keeps each
 * slot zero-terminated.
 */
#include "machine/key_definitions.h"

#include <cstring>

#include "machine/core.h"

namespace machine {

void KeyDefinitions::reset() {
  for (auto& slot : slots_) slot.fill(0);
  // Function keys, with and without SHIFT: ESC and a letter each (ours), for the console's
  // editing functions that the function-key line names.
  static const char kFunctionLetters[] = "STUVWEJPQZ";
  for (int i = 0; i < 10; ++i) {
    set_definition(1 + i, std::string("\x1B") + kFunctionLetters[i]);
    set_definition(0x0B + i, std::string("\x1B") + kFunctionLetters[i]);
  }
  // Keys 15h, 16h and 1Eh get no default, so their definitions stay empty.
  set_definition(0x17, "\x1BP");  // INS
  set_definition(0x18, "\x7F");   // DEL
  set_definition(0x19, "\x0B");   // ↑
  set_definition(0x1A, "\x08");   // ←
  set_definition(0x1B, "\x0C");   // →
  set_definition(0x1C, "\x0A");   // ↓
  set_definition(0x1D, "\x1A");   // HOME/CLR: clears the screen
  set_definition(0x1F, "\x1E");   // SHIFT HOME/CLR: home
}

std::string KeyDefinitions::definition(int key) const {
  if (key < 1 || key > kKeys) return {};
  const auto& slot = slots_[key];
  size_t n = 0;
  while (n < static_cast<size_t>(slot_size(key)) && slot[n]) ++n;
  return std::string(reinterpret_cast<const char*>(slot.data()), n);
}

void KeyDefinitions::set_definition(int key, const std::string& bytes) {
  if (key < 1 || key > kKeys) return;
  auto& slot = slots_[key];
  // Clearing first removes the old tail and supplies the ending zero.
  slot.fill(0);
  size_t n = bytes.size();
  // Leaves 15 bytes for keys 01h-14h and 5 for the rest; longer input is cut silently.
  size_t room = static_cast<size_t>(slot_size(key)) - 1;
  if (n > room) n = room;
  std::memcpy(slot.data(), bytes.data(), n);
}

int KeyDefinitions::read(Core& m, uint16_t key, uint16_t seg, uint16_t off) const {
  if (key > kKeys) return 1;
  // Key 0 runs through 01h-1Fh, the slots packed back to back.
  int first = key == 0 ? 1 : key, last = key == 0 ? kKeys : key;
  for (int k = first; k <= last; ++k) {
    for (int i = 0; i < slot_size(k); ++i) {
      m.write8(Core::linear(seg, off), slots_[k][i]);
      off = static_cast<uint16_t>(off + 1);
    }
  }
  return 0;
}

int KeyDefinitions::set(Core& m, uint16_t key, uint16_t seg, uint16_t off) {
  if (key > kKeys) return 1;
  int first = key == 0 ? 1 : key, last = key == 0 ? kKeys : key;
  for (int k = first; k <= last; ++k) {
    int size = slot_size(k);
    std::string bytes;
    bool ended = false;
    for (int i = 0; i < size; ++i) {
      uint8_t b = m.read8(Core::linear(seg, static_cast<uint16_t>(off + i)));
      // Bytes after the first zero are dropped, but off still advances by the full slot.
      if (b == 0) ended = true;
      if (!ended) bytes += static_cast<char>(b);
    }
    set_definition(k, bytes);
    off = static_cast<uint16_t>(off + size);
  }
  return 0;
}

// For example, 6Bh gives 0Ah, 82h gives 0Bh and 3Fh gives 1Eh. No scan code gives 1Fh.
int KeyDefinitions::key_for_scan(uint8_t scan) {
  if (scan >= 0x62 && scan <= 0x6B) return 1 + (scan - 0x62);     // f·1-f·10
  if (scan >= 0x82 && scan <= 0x8B) return 0x0B + (scan - 0x82);  // SHIFT f·1-f·10
  if (scan >= 0x36 && scan <= 0x3F) return 0x15 + (scan - 0x36);  // ROLL UP ... HELP
  return 0;
}

}  // namespace machine
