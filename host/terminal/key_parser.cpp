#include "host/terminal/key_parser.h"

#include <optional>

namespace host {

namespace {

// The keys by the names of the one key table.
KeyCode named(const char* name) {
  return key_for_name(name).value_or(0);
}
const KeyCode kEsc = named("esc"), kEnter = named("enter"), kTab = named("tab"), kBs = named("bs");
const KeyCode kUp = named("up"), kDown = named("down"), kLeft = named("left"),
              kRight = named("right");
const KeyCode kHome = named("home"), kHelp = named("help"), kIns = named("ins"),
              kDel = named("del");
const KeyCode kRollUp = named("rollup"), kRollDown = named("rolldown");

// f1-f10: 6200h-6B00h; with SHIFT 8200h-8B00h, with CTRL 9200h-9B00h.
KeyCode function_key(int n, int modifiers) {
  int base = 0x62;
  if (modifiers & 4) {
    base = 0x92;
  } else if (modifiers & 1) {
    base = 0x82;
  }
  return static_cast<KeyCode>((base + n - 1) << 8);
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
      return kUp;
    case 'B':
      return kDown;
    case 'C':
      return kRight;
    case 'D':
      return kLeft;
    case 'H':
      return kHome;
    case 'F':
      return kHelp;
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
          return kHome;
        case 2:
          return kIns;
        case 3:
          return kDel;
        case 4:
        case 8:
          return kHelp;
        case 5:
          return kRollDown;  // Page Up
        case 6:
          return kRollUp;  // Page Down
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
  if (c == 'M') return kEnter;  // keypad Enter
  return csi_key({}, c);
}

// A single byte that is not part of a sequence.
std::optional<KeyCode> byte_key(unsigned char b) {
  switch (b) {
    case 0x08:
    case 0x7F:
      return kBs;
    case 0x09:
      return kTab;
    case 0x0D:
      return kEnter;
    case 0x1B:
      return kEsc;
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
  while (!held_.empty()) {
    const size_t used = parse_one(keys, false);
    if (used == 0) return;
    held_.erase(0, used);
  }
}

void KeyParser::timeout(std::vector<KeyCode>& keys) {
  while (!held_.empty()) {
    const size_t used = parse_one(keys, true);
    held_.erase(0, used == 0 ? 1 : used);
  }
}

size_t KeyParser::parse_one(std::vector<KeyCode>& keys, bool complete) {
  const std::string& s = held_;
  const auto b = static_cast<unsigned char>(s[0]);
  if (b == 0x1B) {
    // The terminal's own strings first: a whole one is a key, a part of one waits for more.
    bool prefix = false;
    for (const Sequence& seq : sequences_) {
      if (s.compare(0, seq.bytes.size(), seq.bytes) == 0) {
        keys.push_back(seq.key);
        return seq.bytes.size();
      }
      if (seq.bytes.size() > s.size() && seq.bytes.compare(0, s.size(), s) == 0) prefix = true;
    }
    if (s.size() == 1 || (prefix && !complete)) {
      if (!complete) return 0;
      keys.push_back(kEsc);
      return 1;
    }
    const char second = s[1];
    if (second == '_' || second == 'P' || second == ']') {
      // A string only a terminal sends (APC, DCS, OSC: an answer to a query that came late) up to
      // ST, or BEL after OSC: no key. Unended when the time is up: ESC, and the rest read again.
      for (size_t i = 2; i < s.size(); ++i) {
        if (second == ']' && s[i] == '\x07') return i + 1;
        if (s[i] == '\x1b' && i + 1 < s.size() && s[i + 1] == '\\') return i + 2;
      }
      if (!complete) return 0;
      keys.push_back(kEsc);
      return 1;
    }
    if (second == '[') {
      // The Linux console's F1-F5: ESC [ [ A-E.
      if (s.size() >= 3 && s[2] == '[') {
        if (s.size() < 4) {
          if (!complete) return 0;
          keys.push_back(kEsc);
          return 1;
        }
        if (s[3] >= 'A' && s[3] <= 'E') keys.push_back(function_key(s[3] - 'A' + 1, 0));
        return 4;
      }
      // CSI: parameter bytes 30h-3Fh, intermediate bytes 20h-2Fh, a final byte 40h-7Eh.
      size_t i = 2;
      std::vector<int> params;
      int value = 0;
      bool digits = false, private_marker = false;
      while (i < s.size()) {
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
        ++i;
      }
      while (i < s.size() && static_cast<unsigned char>(s[i]) >= 0x20 &&
             static_cast<unsigned char>(s[i]) <= 0x2F) {
        ++i;
      }
      if (i >= s.size()) {
        if (!complete) return 0;
        keys.push_back(kEsc);
        return 1;
      }
      const auto final_byte = static_cast<unsigned char>(s[i]);
      if (final_byte < 0x40 || final_byte > 0x7E) {
        // Not a sequence after all: ESC, and the rest read again.
        keys.push_back(kEsc);
        return 1;
      }
      if (digits || !params.empty()) params.push_back(digits ? value : 0);
      if (!private_marker) {
        if (auto key = csi_key(params, static_cast<char>(final_byte))) keys.push_back(*key);
      }
      return i + 1;
    }
    if (second == 'O') {
      if (s.size() < 3) {
        if (!complete) return 0;
        keys.push_back(kEsc);
        return 1;
      }
      if (auto key = ss3_key(s[2])) keys.push_back(*key);
      return 3;
    }
    // ESC before another key (Alt+key, or two keys typed quickly): the ESC key on its own.
    keys.push_back(kEsc);
    return 1;
  }
  if (b >= 0x80) {
    const size_t n = utf8_length(b);
    if (s.size() < n) return complete ? s.size() : 0;
    // The yen sign of a Japanese keyboard is the PC-9801's yen key.
    if (n == 2 && b == 0xC2 && static_cast<unsigned char>(s[1]) == 0xA5) {
      keys.push_back(*key_for_char('\\'));
    }
    return n;
  }
  if (auto key = byte_key(b)) keys.push_back(*key);
  return 1;
}

}  // namespace host
