// The bytes a terminal sends for keys, as PC-9801 KeyCodes: xterm and VT sequences (CSI, SS3,
// the Linux console's F1-F5), any key strings terminfo adds, control characters and printable
// characters with SHIFT as on the PC-9801 keyboard.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "host/frontend/key_table.h"

namespace host {

class KeyParser {
 public:
  // A key string of the terminal's own (from terminfo), tried before the general rules.
  void add_sequence(std::string sequence, KeyCode key);

  // Takes bytes as they arrived and appends the keys they complete. An escape sequence begun and
  // not yet complete is held back until more bytes come or timeout() is called; one that has
  // not ended within kLongestSequence bytes is taken as typed (the ESC key, then its other bytes
  // as keys). The cost grows with the number of bytes only.
  static constexpr size_t kLongestSequence = 64;
  void feed(std::string_view bytes, std::vector<KeyCode>& keys);

  // True while bytes are held back.
  bool waiting() const { return !held_.empty(); }

  // No more bytes came in time: a held ESC is the ESC key, and what followed it is read again
  // as plain keys.
  void timeout(std::vector<KeyCode>& keys);

 private:
  // Parses one key (or sequence) from the front of `s`: returns the bytes used, 0 when more are
  // needed. `complete`: no more bytes will come.
  size_t parse_one(std::string_view s, std::vector<KeyCode>& keys, bool complete) const;
  // The same for bytes that begin with ESC: the terminal's own strings, CSI, SS3, and the strings
  // only a terminal sends (APC, DCS, OSC), which give no key.
  size_t parse_escape(std::string_view s, std::vector<KeyCode>& keys, bool complete) const;

  std::string held_;
  struct Sequence {
    std::string bytes;
    KeyCode key;
  };
  std::vector<Sequence> sequences_;
};

}  // namespace host
