// The bytes a terminal sends for keys, as PC-9801 KeyCodes: xterm and VT sequences (CSI, SS3,
// the Linux console's F1-F5), any key strings terminfo adds, control characters and printable
// characters with SHIFT as on the PC-9801 keyboard.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/key_table.h"

namespace host {

class KeyParser {
 public:
  // A key string of the terminal's own (from terminfo), tried before the general rules.
  void add_sequence(std::string sequence, KeyCode key);

  // Takes bytes as they arrived and appends the keys they complete. An escape sequence begun and
  // not yet complete is held back until more bytes come or timeout() is called.
  void feed(std::string_view bytes, std::vector<KeyCode>& keys);

  // True while bytes are held back.
  bool waiting() const { return !held_.empty(); }

  // No more bytes came in time: a held ESC is the ESC key, and what followed it is read again
  // as plain keys.
  void timeout(std::vector<KeyCode>& keys);

 private:
  // Parses from the start of held_; returns the bytes used, 0 when more are needed.
  size_t parse_one(std::vector<KeyCode>& keys, bool complete);

  std::string held_;
  struct Sequence {
    std::string bytes;
    KeyCode key;
  };
  std::vector<Sequence> sequences_;
};

}  // namespace host
