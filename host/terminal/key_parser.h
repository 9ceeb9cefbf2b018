// The bytes a terminal sends for keys, as PC-9801 KeyCodes: xterm and VT sequences (CSI, SS3,
// the Linux console's F1-F5), any key strings terminfo adds, control characters and printable
// characters with SHIFT as on the PC-9801 keyboard.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "host/frontend/key_table.h"
#include "host/terminal/terminal_answer.h"

namespace host {

class KeyParser {
 public:
  // A key string of the terminal's own (from terminfo), tried before the general rules.
  void add_sequence(std::string sequence, KeyCode key);

  // Takes bytes as they arrived and appends the keys they complete. An escape sequence begun and
  // not yet complete is held back until more bytes come or timeout() is called. A terminal's
  // answer is no key: a control string (APC, DCS, OSC...), a CSI with a private marker (<, =, >,
  // ?) or a cursor position report, also when it is cut off by the timeout or by another ESC;
  // a CSI or control string that has not ended within kLongestSequence bytes is dropped as its
  // bytes come, up to its end (at most kLongestAnswer bytes, terminal_answer.h). Held bytes never
  // exceed kLongestSequence, and the cost grows with the number of bytes only.
  static constexpr size_t kLongestSequence = 64;
  void feed(std::string_view bytes, std::vector<KeyCode>& keys);

  // True while bytes are held back or an answer is being dropped.
  bool waiting() const { return !held_.empty() || drop_.active(); }
  // How long to wait for more bytes before timeout(): an ESC alone waits the short time of a
  // key's sequence, an answer begun the longer time of an answer's rest (terminal_answer.h).
  int wait_ms(int escape_ms) const;

  // No more bytes came in time: a held ESC is the ESC key, what followed it is read again as
  // plain keys, and an answer that began is dropped.
  void timeout(std::vector<KeyCode>& keys);

 private:
  // Parses one key (or sequence) from the front of `s`: returns the bytes used, 0 when more are
  // needed. `complete`: no more bytes will come.
  size_t parse_one(std::string_view s, std::vector<KeyCode>& keys, bool complete);
  // The same for bytes that begin with ESC: the terminal's own strings, CSI, SS3, and the strings
  // only a terminal sends (APC, DCS, OSC), which give no key.
  size_t parse_escape(std::string_view s, std::vector<KeyCode>& keys, bool complete);

  std::string held_;
  AnswerDrop drop_;  // an answer too long to hold, dropped as it comes
  struct Sequence {
    std::string bytes;
    KeyCode key;
  };
  std::vector<Sequence> sequences_;
};

}  // namespace host
