// The key buffer and the keyboard functions of int 18h. A program that finds the buffer empty
// makes the machine ask the front end to wait for input (Core::idle), so that polling the
// keyboard costs the host no CPU.
#include "machine/keyboard.h"

#include "machine/core.h"
#include "machine/hardware.h"

namespace machine {

void KeyBuffer::reset() {
  keys_.fill(0);
  head_ = 0;
  count_ = 0;
}

bool KeyBuffer::push(uint16_t key) {
  if (count_ == kCapacity) return false;
  keys_[(head_ + count_) % kCapacity] = key;
  ++count_;
  return true;
}

bool KeyBuffer::pop(uint16_t& key) {
  if (count_ == 0) return false;
  key = keys_[head_];
  head_ = (head_ + 1) % kCapacity;
  --count_;
  return true;
}

bool KeyBuffer::peek(uint16_t& key) const {
  if (count_ == 0) return false;
  key = keys_[head_];
  return true;
}

// AH=00h: waits for a key and takes it; AX = the KeyCode.
void Hardware::bios_key_wait(Regs& r) {
  uint16_t key;
  while (!keys_.pop(key)) machine_.idle();
  r.ax = key;
}

// AH=01h: BH=1 and AX = the next key, left in the buffer; BH=0 when there is none.
void Hardware::bios_key_peek(Regs& r) {
  uint16_t key;
  if (keys_.peek(key)) {
    r.ax = key;
    r.set_bh(1);
  } else {
    r.set_bh(0);
    machine_.idle();
  }
}

// AH=02h: AL = the shift keys held down; the host keyboard delivers shifted KeyCodes instead.
void Hardware::bios_key_shift_state(Regs& r) {
  r.set_al(0);
}

// AH=03h: initialises the keyboard interface, which empties the buffer.
void Hardware::bios_key_init(Regs&) {
  keys_.reset();
}

// AH=05h: BH=1 and AX = the next key, taken out of the buffer; BH=0 when there is none.
void Hardware::bios_key_read(Regs& r) {
  uint16_t key;
  if (keys_.pop(key)) {
    r.ax = key;
    r.set_bh(1);
  } else {
    r.set_bh(0);
    machine_.idle();
  }
}

}  // namespace machine
