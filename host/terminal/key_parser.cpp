#include "host/terminal/key_parser.h"

#include <optional>

namespace host {

namespace {

// f1-f10, with SHIFT or CTRL.
KeyCode function_key(int n, int modifiers) {
  if (modifiers & 4) return function_key_code(n, kKeyCtrlF1Scan);
  if (modifiers & 1) return function_key_code(n, kKeyShiftF1Scan);
  return function_key_code(n);
}

// The xterm modifier parameter (1 + bits: 1 shift, 2 alt, 4 ctrl) as bits.
int modifier_bits(int parameter) {
  return parameter > 1 ? parameter - 1 : 0;
}

std::optional<KeyCode> csi_key(const std::vector<int>& params, char final_byte) {
  const int first = params.empty() ? 0 : params[0];
  const int mods = modifier_bits(params.size() > 1 ? params[1] : 0);
  switch (final_byte) {
    case 'A':
      return kKeyUp;
    case 'B':
      return kKeyDown;
    case 'C':
      return kKeyRight;
    case 'D':
      return kKeyLeft;
    case 'H':
      return kKeyHome;
    case 'F':
      return kKeyHelp;
    case 'P':
      return function_key(1, mods);
    case 'Q':
      return function_key(2, mods);
    case 'R':
      return function_key(3, mods);
    case 'S':
      return function_key(4, mods);
    case '~':
      switch (first) {
        case 1:
        case 7:
          return kKeyHome;
        case 2:
          return kKeyIns;
        case 3:
          return kKeyDel;
        case 4:
        case 8:
          return kKeyHelp;
        case 5:
          return kKeyRollDown;  // Page Up
        case 6:
          return kKeyRollUp;  // Page Down
        case 11:
        case 12:
        case 13:
        case 14:
        case 15:
          return function_key(first - 10, mods);
        case 17:
        case 18:
        case 19:
        case 20:
        case 21:
          return function_key(first - 11, mods);
        default:
          return std::nullopt;
      }
    default:
      return std::nullopt;
  }
}

// SS3 sequences (ESC O A ...) share their final bytes with CSI ones, without parameters.
std::optional<KeyCode> ss3_key(char c) {
  if (c == 'M') return kKeyEnter;  // keypad Enter
  return csi_key({}, c);
}

// A single byte that is not part of a sequence.
std::optional<KeyCode> byte_key(unsigned char b) {
  switch (b) {
    case 0x08:
    case 0x7F:
      return kKeyBs;
    case 0x09:
      return kKeyTab;
    case 0x0D:
      return kKeyEnter;
    case 0x1B:
      return kKeyEsc;
    default:
      break;
  }
  if (b >= 0x01 && b <= 0x1A) return key_for_ctrl_letter(static_cast<char>('a' + b - 1));
  if (b >= 0x20 && b < 0x7F) return key_for_char(static_cast<char>(b));
  return std::nullopt;
}

size_t utf8_length(unsigned char lead) {
  if (lead >= 0xF0 && lead < 0xF8) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

// A step below returns the bytes it used from the front of `s`, or kMore when the bytes there
// begin a sequence that has not ended yet (never when `complete`: no more bytes will come).
constexpr size_t kMore = 0;

// Bytes that begin with ESC and turned out to be no sequence (or one cut off): the ESC key on its
// own, and what followed read again.
size_t lone_esc(std::vector<KeyCode>& keys) {
  keys.push_back(kKeyEsc);
  return 1;
}

// The Linux console's F1-F5: ESC [ [ A-E (`s` begins with ESC [ [).
size_t parse_linux_function_key(std::string_view s, std::vector<KeyCode>& keys, bool complete) {
  if (s.size() < 4) return complete ? lone_esc(keys) : kMore;
  if (s[3] >= 'A' && s[3] <= 'E') keys.push_back(function_key(s[3] - 'A' + 1, 0));
  return 4;
}

// A cursor position report (CSI row ; column R) and F3 with modifiers (CSI 1 ; modifiers R)
// share their form: a first number other than 1, or a second beyond xterm's modifiers, is a
// report.
bool cursor_report(const std::vector<int>& params, unsigned char final_byte) {
  return final_byte == 'R' && params.size() >= 2 && (params[0] != 1 || params[1] > 16);
}

// CSI (`s` begins with ESC [): parameter bytes 30h-3Fh, intermediate bytes 20h-2Fh, a final
// byte 40h-7Eh. Sequences with a private marker (<, =, >, ?) and cursor position reports are
// answers and give no key. One with parameters cut off (by the timeout or by a byte that cannot
// be in it) is dropped; one longer than `s` (`overlong`) is dropped by `drop` as it comes.
size_t parse_csi(std::string_view s, std::vector<KeyCode>& keys, bool complete, bool overlong,
                 AnswerDrop& drop) {
  size_t i = 2;
  std::vector<int> params;
  int value = 0;
  bool digits = false, private_marker = false;
  for (; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c >= '0' && c <= '9') {
      if (value < 10000) value = value * 10 + (c - '0');
      digits = true;
    } else if (c == ';') {
      params.push_back(digits ? value : 0);
      value = 0;
      digits = false;
    } else if (c >= 0x3C && c <= 0x3F) {
      private_marker = true;
    } else if (c < 0x30 || c > 0x3F) {
      break;
    }
  }
  while (i < s.size() && static_cast<unsigned char>(s[i]) >= 0x20 &&
         static_cast<unsigned char>(s[i]) <= 0x2F) {
    ++i;
  }
  if (i >= s.size()) {
    if (i == 2) return complete ? lone_esc(keys) : kMore;  // ESC [ alone, as Alt+[ sends it
    if (overlong) {
      drop.begin(AnswerDrop::Kind::csi, s.size());
      return s.size();
    }
    return complete ? s.size() : kMore;
  }
  const auto final_byte = static_cast<unsigned char>(s[i]);
  if (final_byte < 0x40 || final_byte > 0x7E) {
    // Not a sequence after all: ESC [ then a key, or a sequence broken off (dropped).
    return i == 2 ? lone_esc(keys) : i;
  }
  if (digits || !params.empty()) params.push_back(digits ? value : 0);
  if (!private_marker && !cursor_report(params, final_byte)) {
    if (auto key = csi_key(params, static_cast<char>(final_byte))) keys.push_back(*key);
  }
  return i + 1;
}

// SS3 (`s` begins with ESC O): one final byte.
size_t parse_ss3(std::string_view s, std::vector<KeyCode>& keys, bool complete) {
  if (s.size() < 3) return complete ? lone_esc(keys) : kMore;
  if (auto key = ss3_key(s[2])) keys.push_back(*key);
  return 3;
}

// A string only a terminal sends (`s` begins with ESC _, ESC P, ESC ], ESC ^ or ESC X: APC, DCS,
// OSC, PM, SOS, such as an answer to a query that came late), up to ST, or BEL after OSC: no key.
// One cut off (by the timeout or by another ESC) is dropped; one longer than `s` (`overlong`)
// is dropped by `drop` as it comes.
size_t parse_terminal_string(std::string_view s, bool complete, bool overlong, AnswerDrop& drop) {
  if (const size_t end = control_string_end(s); end > 0) return end;
  // An ESC at the end may begin ST or something else: the drop, or the next parse, tells.
  const size_t before_esc = s.back() == '\x1b' ? s.size() - 1 : s.size();
  if (overlong) {
    drop.begin(control_string_kind(s), before_esc);
    return before_esc;
  }
  return complete ? before_esc : kMore;
}

// A UTF-8 character (`s` begins with a byte 80h or above): the yen sign of a Japanese keyboard
// is the PC-9801's yen key; other characters the PC-9801 keyboard lacks give no key.
size_t parse_utf8(std::string_view s, std::vector<KeyCode>& keys, bool complete) {
  const auto b = static_cast<unsigned char>(s[0]);
  const size_t n = utf8_length(b);
  if (s.size() < n) return complete ? s.size() : kMore;
  if (n == 2 && b == 0xC2 && static_cast<unsigned char>(s[1]) == 0xA5) {
    keys.push_back(*key_for_char('\\'));
  }
  return n;
}

}  // namespace

void KeyParser::add_sequence(std::string sequence, KeyCode key) {
  if (sequence.empty()) return;
  for (Sequence& s : sequences_) {
    if (s.bytes == sequence) {
      s.key = key;
      return;
    }
  }
  sequences_.push_back({std::move(sequence), key});
}

void KeyParser::feed(std::string_view bytes, std::vector<KeyCode>& keys) {
  held_.append(bytes);
  size_t at = 0;
  while (at < held_.size()) {
    const std::string_view rest = std::string_view(held_).substr(at);
    if (drop_.active()) {
      const size_t used = drop_.feed(rest);
      if (used == 0 && drop_.active()) break;  // an ESC: the next byte tells whether it is ST
      at += used;
      continue;
    }
    const size_t used = parse_one(rest, keys, false);
    if (used == kMore) break;
    at += used;
  }
  held_.erase(0, at);
}

int KeyParser::wait_ms(int escape_ms) const {
  if (drop_.active()) return kAnswerRestMs;
  const bool answer_begun =
      starts_control_string(held_) || (held_.size() > 2 && held_[0] == '\x1b' && held_[1] == '[');
  return answer_begun ? kAnswerRestMs : escape_ms;
}

void KeyParser::timeout(std::vector<KeyCode>& keys) {
  drop_.stop();
  size_t at = 0;
  while (at < held_.size()) {
    const size_t used = parse_one(std::string_view(held_).substr(at), keys, true);
    at += used == kMore ? 1 : used;
  }
  held_.clear();
}

size_t KeyParser::parse_one(std::string_view s, std::vector<KeyCode>& keys, bool complete) {
  const auto b = static_cast<unsigned char>(s[0]);
  if (b == 0x1B) return parse_escape(s, keys, complete);
  if (b >= 0x80) return parse_utf8(s, keys, complete);
  if (auto key = byte_key(b)) keys.push_back(*key);
  return 1;
}

size_t KeyParser::parse_escape(std::string_view s, std::vector<KeyCode>& keys, bool complete) {
  // No key's sequence is longer than kLongestSequence bytes: one that has not ended within them
  // is an answer (dropped as it comes) or was no sequence, and waiting for more would hold a
  // paste back (and read it again) without end.
  const bool overlong = s.size() >= kLongestSequence;
  if (overlong) {
    s = s.substr(0, kLongestSequence);
    complete = true;
  }
  // The terminal's own strings first: a whole one is a key, a part of one waits for more.
  bool prefix = false;
  for (const Sequence& seq : sequences_) {
    if (s.substr(0, seq.bytes.size()) == seq.bytes) {
      keys.push_back(seq.key);
      return seq.bytes.size();
    }
    if (seq.bytes.size() > s.size() && seq.bytes.compare(0, s.size(), s) == 0) prefix = true;
  }
  if (s.size() == 1 || (prefix && !complete)) return complete ? lone_esc(keys) : kMore;
  if (s[1] == '[') {
    if (s.size() >= 3 && s[2] == '[') return parse_linux_function_key(s, keys, complete);
    return parse_csi(s, keys, complete, overlong, drop_);
  }
  if (s[1] == 'O') return parse_ss3(s, keys, complete);
  if (starts_control_string(s)) return parse_terminal_string(s, complete, overlong, drop_);
  // Alt+1 ... Alt+9, Alt+0 (ESC and the digit, as most terminals send Alt+key): f·1 ... f·10,
  // for the function keys a terminal or a desktop keeps for itself (F1 for help, F10 for the
  // menu, media keys on laptops).
  if (s[1] >= '0' && s[1] <= '9') {
    keys.push_back(function_key(s[1] == '0' ? 10 : s[1] - '0', 0));
    return 2;
  }
  // ESC before another key (Alt+key, or two keys typed quickly): the ESC key on its own.
  return lone_esc(keys);
}

}  // namespace host
