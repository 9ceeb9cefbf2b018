// The key definitions of the PC-9801's extended MS-DOS (int DCh CL = 0Ch read, 0Dh set): what
// console input delivers for the function and editing keys. Key numbers:
//   01h-0Ah f·1-f·10, 0Bh-14h SHIFT f·1-f·10 (16-byte slots),
//   15h ROLL UP, 16h ROLL DOWN, 17h INS, 18h DEL, 19h ↑, 1Ah ←, 1Bh →, 1Ch ↓, 1Dh HOME/CLR,
//   1Eh HELP, 1Fh SHIFT HOME/CLR (6-byte slots);
//   0000h all of them at once, 386 bytes in key-number order.
// A slot holds the definition's bytes ended by a zero byte; a definition is at most the slot's
// size less one.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace machine {

class Core;

class KeyDefinitions {
 public:
  static constexpr int kKeys = 0x1F;
  static constexpr int kAllBytes = 20 * 16 + 11 * 6;

  KeyDefinitions() { reset(); }
  // The definitions MS-DOS starts with.
  void reset();

  // 0, or 1 (invalid function) for a key number that does not exist.
  int read(Core& machine, uint16_t key, uint16_t seg, uint16_t off) const;
  int set(Core& machine, uint16_t key, uint16_t seg, uint16_t off);

  // The key number behind a keyboard scan code, 0 for keys without a definition.
  static int key_for_scan(uint8_t scan);
  // The bytes the key delivers to console input.
  std::string definition(int key) const;
  void set_definition(int key, const std::string& bytes);

  static int slot_size(int key) { return key >= 1 && key <= 0x14 ? 16 : 6; }

 private:
  std::array<std::array<uint8_t, 16>, kKeys + 1> slots_{};
};

}  // namespace machine
