/*
 * Turns key names, characters and CTRL letters into key codes, with nullopt for what has none.
 * Names are searched in a fixed table and characters go through main_key; the CTRL lookup builds
 * on the character lookup to borrow its scan code.
 */
#include "host/frontend/key_table.h"

#include <array>
#include <cctype>
#include <string>

namespace host {

namespace {

struct NamedKey {
  std::string_view name;
  KeyCode code;
};

// Names stay in lower case, because key_for_name lowers only its argument. The size must match the
// entries: a spare element would have an empty name and match an empty argument.
constexpr std::array<NamedKey, 38> kNamedKeys{{
    {"esc", kKeyEsc},     {"tab", kKeyTab},       {"space", kKeySpace},
    {"enter", kKeyEnter}, {"bs", kKeyBs},         {"up", kKeyUp},
    {"down", kKeyDown},   {"left", kKeyLeft},     {"right", kKeyRight},
    {"help", kKeyHelp},   {"home", kKeyHome},     {"ins", kKeyIns},
    {"del", kKeyDel},     {"rollup", kKeyRollUp}, {"rolldown", kKeyRollDown},
    {"xfer", kKeyXfer},   {"nfer", kKeyNfer},     {"comma", kKeyComma},
    {"f1", kKeyF1},       {"f2", kKeyF2},         {"f3", kKeyF3},
    {"f4", kKeyF4},       {"f5", kKeyF5},         {"f6", kKeyF6},
    {"f7", kKeyF7},       {"f8", kKeyF8},         {"f9", kKeyF9},
    {"f10", kKeyF10},     {"kp0", kKeyKp0},       {"kp1", kKeyKp1},
    {"kp2", kKeyKp2},     {"kp3", kKeyKp3},       {"kp4", kKeyKp4},
    {"kp5", kKeyKp5},     {"kp6", kKeyKp6},       {"kp7", kKeyKp7},
    {"kp8", kKeyKp8},     {"kp9", kKeyKp9},
}};

}  // namespace

std::optional<KeyCode> key_for_name(std::string_view name) {
  std::string lower(name);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const NamedKey& key : kNamedKeys) {
    if (key.name == lower) return key.code;
  }
  return std::nullopt;
}

std::optional<KeyCode> key_for_char(char c) {
  const KeyCode code = main_key(c);
  if (code == 0) return std::nullopt;
  return code;
}

std::optional<KeyCode> key_for_ctrl_letter(char letter) {
  char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
  if (lower < 'a' || lower > 'z') return std::nullopt;
  std::optional<KeyCode> plain = key_for_char(lower);
  if (!plain) return std::nullopt;
  // 'Q' is lowered to 'q' (1071h), whose scan code 10h joins 'q' - 'a' + 1 = 11h to give 1011h.
  return key_code(scan_code_of(*plain), static_cast<uint8_t>(lower - 'a' + 1));
}

}  // namespace host
