// The keyboard BIOS's key buffer: the KeyCodes that the keyboard interrupt has stored and the
// program has not read yet, oldest first.
#pragma once

#include <array>
#include <cstdint>

namespace machine {

class KeyBuffer {
 public:
  static constexpr int kCapacity = 16;

  void reset();
  // False when the buffer is full: the key is lost, as on the real machine.
  bool push(uint16_t key);
  bool pop(uint16_t& key);
  bool peek(uint16_t& key) const;
  int size() const { return count_; }

 private:
  std::array<uint16_t, kCapacity> keys_{};
  int head_ = 0;  // index of the oldest key
  int count_ = 0;
};

}  // namespace machine
