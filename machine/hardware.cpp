// Minimal hardware: only the keyboard buffer and int 18h 00h/01h/05h. (Being replaced by the
// full PC-9801 hardware.)
#include "machine/hardware.h"

#include <deque>

#include "machine/machine.h"

namespace machine {

struct Hardware::State {
  std::deque<uint16_t> keys;
};

Hardware::Hardware(Machine& machine) : machine_(machine), state_(new State) {}
Hardware::~Hardware() { delete state_; }
void Hardware::power_on() {}
void Hardware::out(uint16_t, uint8_t) {}
uint8_t Hardware::in(uint16_t) { return 0xFF; }
bool Hardware::maps(uint32_t) { return false; }
uint8_t Hardware::mem_read(uint32_t) { return 0xFF; }
void Hardware::mem_write(uint32_t, uint8_t) {}

void Hardware::int18(Regs& r) {
  uint16_t key;
  switch (r.ah()) {
    case 0x00:
      while (!pop_key(key)) machine_.idle();
      r.ax = key;
      break;
    case 0x05:
      if (pop_key(key)) {
        r.ax = key;
        r.set_bh(1);
      } else {
        r.set_bh(0);
        machine_.idle();
      }
      break;
    default:
      break;
  }
}

bool Hardware::push_key(uint16_t k) {
  if (state_->keys.size() >= 16) return false;
  state_->keys.push_back(k);
  return true;
}
bool Hardware::pop_key(uint16_t& k) {
  if (state_->keys.empty()) return false;
  k = state_->keys.front();
  state_->keys.pop_front();
  return true;
}
bool Hardware::peek_key(uint16_t& k) const {
  if (state_->keys.empty()) return false;
  k = state_->keys.front();
  return true;
}
int Hardware::keys_waiting() const { return static_cast<int>(state_->keys.size()); }
void Hardware::clear_keys() { state_->keys.clear(); }
void Hardware::set_cursor_offset(uint16_t) {}
void Hardware::set_function_key_line(bool) {}
void Hardware::set_rows(int) {}
int Hardware::rows() const { return 25; }

void Hardware::snapshot(DisplaySnapshot& out) const {
  const uint8_t* ram = machine_.ram();
  for (int i = 0; i < kTextWords; ++i) {
    out.text_code[i] = static_cast<uint16_t>(ram[0xA0000 + 2 * i] | (ram[0xA0001 + 2 * i] << 8));
    out.text_attr[i] = ram[0xA2000 + 2 * i];
  }
}

}  // namespace machine
