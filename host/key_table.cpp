/*
 * Turns key names and single characters into 16-bit key codes, with the scan code in the high byte
 * and the character in the low byte. Names and characters have a table each, and control
 * combinations reuse the character lookup to get their scan code. Input that matches no entry
 * gives an empty result.
 */
#include "host/key_table.h"

#include <array>
#include <cctype>
#include <string>

namespace host {

namespace {

struct NamedKey {
  std::string_view name;
  KeyCode code;
};

// The low byte is 0 for keys without a character, such as up at 0x3A00. The array size must equal
// the entries written: a spare element would have an empty name and answer an empty request with
// code 0.
constexpr std::array<NamedKey, 38> kNamedKeys{{
    {"esc", 0x001B},  {"tab", 0x0F09},  {"space", 0x3420}, {"enter", 0x1C0D},  {"bs", 0x0E08},
    {"up", 0x3A00},   {"down", 0x3D00}, {"left", 0x3B00},  {"right", 0x3C00},  {"help", 0x3F00},
    {"home", 0x3E00}, {"ins", 0x3800},  {"del", 0x3900},   {"rollup", 0x3600}, {"rolldown", 0x3700},
    {"xfer", 0x3500}, {"nfer", 0x5100}, {"comma", 0x302C}, {"f1", 0x6200},     {"f2", 0x6300},
    {"f3", 0x6400},   {"f4", 0x6500},   {"f5", 0x6600},    {"f6", 0x6700},     {"f7", 0x6800},
    {"f8", 0x6900},   {"f9", 0x6A00},   {"f10", 0x6B00},   {"kp0", 0x4E30},    {"kp1", 0x4A31},
    {"kp2", 0x4B32},  {"kp3", 0x4C33},  {"kp4", 0x4634},   {"kp5", 0x4735},    {"kp6", 0x4836},
    {"kp7", 0x4237},  {"kp8", 0x4338},  {"kp9", 0x4439},
}};

// The main keyboard: scan code, unshifted character, character with SHIFT (0 for none).
struct MainKey {
  uint8_t scan;
  char plain;
  char shifted;
};

constexpr std::array<MainKey, 48> kMainKeys{{
    {0x01, '1', '!'}, {0x02, '2', '"'},  {0x03, '3', '#'},  {0x04, '4', '$'}, {0x05, '5', '%'},
    {0x06, '6', '&'}, {0x07, '7', '\''}, {0x08, '8', '('},  {0x09, '9', ')'}, {0x0A, '0', 0},
    {0x0B, '-', '='}, {0x0C, '^', '`'},  {0x0D, '\\', '|'}, {0x10, 'q', 'Q'}, {0x11, 'w', 'W'},
    {0x12, 'e', 'E'}, {0x13, 'r', 'R'},  {0x14, 't', 'T'},  {0x15, 'y', 'Y'}, {0x16, 'u', 'U'},
    {0x17, 'i', 'I'}, {0x18, 'o', 'O'},  {0x19, 'p', 'P'},  {0x1A, '@', '~'}, {0x1B, '[', '{'},
    {0x1D, 'a', 'A'}, {0x1E, 's', 'S'},  {0x1F, 'd', 'D'},  {0x20, 'f', 'F'}, {0x21, 'g', 'G'},
    {0x22, 'h', 'H'}, {0x23, 'j', 'J'},  {0x24, 'k', 'K'},  {0x25, 'l', 'L'}, {0x26, ';', '+'},
    {0x27, ':', '*'}, {0x28, ']', '}'},  {0x29, 'z', 'Z'},  {0x2A, 'x', 'X'}, {0x2B, 'c', 'C'},
    {0x2C, 'v', 'V'}, {0x2D, 'b', 'B'},  {0x2E, 'n', 'N'},  {0x2F, 'm', 'M'}, {0x30, ',', '<'},
    {0x31, '.', '>'}, {0x32, '/', '?'},  {0x33, 0, '_'},
}};

KeyCode make_code(uint8_t scan, char c) {
  // Going through uint8_t stops a negative char from sign-extending over the scan code.
  return static_cast<KeyCode>(scan << 8 | static_cast<uint8_t>(c));
}

}  // namespace

std::optional<KeyCode> key_for_name(std::string_view name) {
  std::string lower(name);
  // std::tolower is undefined for negative values, hence the cast to unsigned char first.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const NamedKey& key : kNamedKeys) {
    if (key.name == lower) return key.code;
  }
  return std::nullopt;
}

std::optional<KeyCode> key_for_char(char c) {
  // The blank has no row in kMainKeys, so it is answered here.
  if (c == ' ') return KeyCode{0x3420};
  for (const MainKey& key : kMainKeys) {
    // The tests against 0 keep a NUL argument from matching an absent character, such as the
    // shifted side of '0'. 'A' matches on the shifted side and gives 0x1D41.
    if (key.plain != 0 && key.plain == c) return make_code(key.scan, c);
    if (key.shifted != 0 && key.shifted == c) return make_code(key.scan, c);
  }
  return std::nullopt;
}

std::optional<KeyCode> key_for_ctrl_letter(char letter) {
  char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
  if (lower < 'a' || lower > 'z') return std::nullopt;
  std::optional<KeyCode> plain = key_for_char(lower);
  if (!plain) return std::nullopt;
  // Keeps the scan code and replaces the character by 1 to 26: 'c' is 0x2B63 and becomes 0x2B03.
  return static_cast<KeyCode>((*plain & 0xFF00) | (lower - 'a' + 1));
}

}  // namespace host
