/*
 * Turns keyboard BIOS entries into a stream of bytes and builds echoed lines from it. ready()
 * finds the next byte, poll() takes it and wait() repeats poll() with idle calls between;
 * read_line() draws on wait(), and read_handle() hands its result out in pieces. Between calls,
 * pending_ goes before new keys and line_ before a new line.
 */
#include "machine/console_input.h"

#include "machine/core.h"
#include "machine/dos.h"
#include "machine/dos_layout.h"
#include "machine/hardware.h"
#include "machine/key_definitions.h"

namespace machine {

bool ConsoleInput::ready() {
  for (;;) {
    if (!pending_.empty()) return true;
    uint16_t key = 0;
    if (!machine_.hardware().peek_key(key)) return false;
    uint8_t ch = static_cast<uint8_t>(key);
    int number = KeyDefinitions::key_for_scan(static_cast<uint8_t>(key >> 8));
    // An ordinary key stays in the BIOS buffer, so repeated ready() calls lose nothing and poll()
    // can pop it unchecked.
    if (number == 0 && ch != 0) return true;
    machine_.hardware().pop_key(key);
    if (number != 0) pending_ = keys_.definition(number);
  }
}

bool ConsoleInput::poll(uint8_t& c) {
  if (!ready()) return false;
  if (!pending_.empty()) {
    c = static_cast<uint8_t>(pending_[0]);
    pending_.erase(0, 1);
    return true;
  }
  uint16_t key = 0;
  machine_.hardware().pop_key(key);
  c = static_cast<uint8_t>(key);
  return true;
}

uint8_t ConsoleInput::wait() {
  uint8_t c = 0;
  while (!poll(c)) machine_.idle();
  return c;
}

void ConsoleInput::flush() {
  machine_.hardware().clear_keys();
  pending_.clear();
  line_.clear();
}

void ConsoleInput::forget() {
  pending_.clear();
  line_.clear();
}

void ConsoleInput::echo(const std::string& text) {
  machine_.dos().console_write(text.data(), text.size());
}

void ConsoleInput::break_typed() {
  const uint8_t* ivt = machine_.ram() + 0x23 * 4;
  uint16_t off = static_cast<uint16_t>(ivt[0] | (ivt[1] << 8));
  uint16_t seg = static_cast<uint16_t>(ivt[2] | (ivt[3] << 8));
  echo("^C\r\n");
  // stop() throws out of read_line(), which discards the partial line; otherwise that line is kept
  // and reading goes on.
  if (seg == dos_layout::kCodeSegment && off == 0x23) machine_.stop(0);
}

std::string ConsoleInput::read_line(size_t max) {
  std::string line;
  for (;;) {
    uint8_t c = wait();
    if (c == 0x0D) {
      echo("\r");
      return line;
    }
    if (c == 0x03) {
      break_typed();
      continue;
    }
    if (c == 0x08) {
      if (!line.empty()) {
        line.pop_back();
        echo("\x08 \x08");
      }
      continue;
    }
    if (line.size() >= max) continue;  // the buffer is full: only CR is taken
    line += static_cast<char>(c);
    if (c < 0x20) {
      echo(std::string("^") + static_cast<char>(c + 0x40));
    } else {
      echo(std::string(1, static_cast<char>(c)));
    }
  }
}

size_t ConsoleInput::read_handle(uint8_t* out, size_t n) {
  if (line_.empty()) {
    line_ = read_line(126);
    echo("\n");
    line_ += "\r\n";
  }
  // With n = 3, a typed AB (41h 42h 0Dh 0Ah) gives three bytes now and 0Ah on the next call.
  size_t k = n < line_.size() ? n : line_.size();
  for (size_t i = 0; i < k; ++i) out[i] = static_cast<uint8_t>(line_[i]);
  line_.erase(0, k);
  return k;
}

}  // namespace machine
