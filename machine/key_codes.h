// The PC-9801 keyboard's key codes: what the keyboard interrupt stores in the BIOS buffer and
// what the keyboard BIOS returns, scan code in the high byte and character code in the low byte.
//
// This header holds the keyboard's facts and nothing of the machine's state, so it is its own
// header-only target (drel_key_codes) that every layer may include: the program reads these codes
// through the keyboard BIOS, the front ends type them into the machine's key queue, and the tests
// write them in key scripts. It depends on nothing but <cstdint> and <array>.
#pragma once

#include <array>
#include <cstdint>

// Scan code in the high byte, character code in the low byte; 0 means no key.
using KeyCode = uint16_t;

constexpr KeyCode key_code(uint8_t scan, uint8_t character) {
  return static_cast<KeyCode>(scan << 8 | character);
}
constexpr uint8_t scan_code_of(KeyCode key) {
  return static_cast<uint8_t>(key >> 8);
}
constexpr uint8_t character_of(KeyCode key) {
  return static_cast<uint8_t>(key & 0xFF);
}

// A key of the main keyboard: its scan code, its character without and with SHIFT (0 for none).
struct MainKey {
  uint8_t scan;
  char plain;
  char shifted;
};

inline constexpr std::array<MainKey, 48> kMainKeys{{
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

inline constexpr uint8_t kKeySpaceScan = 0x34;

// The key that types a printable ASCII character on the main keyboard (with SHIFT where the
// keyboard needs it); 0 for a character no key types.
constexpr KeyCode main_key(char c) {
  const uint8_t character = static_cast<uint8_t>(c);
  if (c == ' ') return key_code(kKeySpaceScan, character);
  for (const MainKey& key : kMainKeys) {
    if (key.plain != 0 && key.plain == c) return key_code(key.scan, character);
    if (key.shifted != 0 && key.shifted == c) return key_code(key.scan, character);
  }
  return 0;
}

inline constexpr KeyCode kKeyEsc = 0x001B;
inline constexpr KeyCode kKeyTab = 0x0F09;
inline constexpr KeyCode kKeySpace = 0x3420;
inline constexpr KeyCode kKeyEnter = 0x1C0D;
inline constexpr KeyCode kKeyBs = 0x0E08;
inline constexpr KeyCode kKeyUp = 0x3A00;
inline constexpr KeyCode kKeyDown = 0x3D00;
inline constexpr KeyCode kKeyLeft = 0x3B00;
inline constexpr KeyCode kKeyRight = 0x3C00;
inline constexpr KeyCode kKeyHelp = 0x3F00;
inline constexpr KeyCode kKeyHome = 0x3E00;
inline constexpr KeyCode kKeyIns = 0x3800;
inline constexpr KeyCode kKeyDel = 0x3900;
inline constexpr KeyCode kKeyRollUp = 0x3600;
inline constexpr KeyCode kKeyRollDown = 0x3700;
inline constexpr KeyCode kKeyXfer = 0x3500;
inline constexpr KeyCode kKeyNfer = 0x5100;
inline constexpr KeyCode kKeyComma = 0x302C;

// STOP and COPY: the BIOS acts on them itself and stores nothing.
inline constexpr uint8_t kKeyStopScan = 0x60;
inline constexpr uint8_t kKeyCopyScan = 0x61;

// f1 to f10 are the scan codes 62h to 6Bh with no character; with SHIFT 82h to 8Bh, with CTRL
// 92h to 9Bh.
inline constexpr uint8_t kKeyF1Scan = 0x62;
inline constexpr uint8_t kKeyShiftF1Scan = 0x82;
inline constexpr uint8_t kKeyCtrlF1Scan = 0x92;
constexpr KeyCode function_key_code(int n, uint8_t f1_scan = kKeyF1Scan) {
  return key_code(static_cast<uint8_t>(f1_scan + n - 1), 0);
}
inline constexpr KeyCode kKeyF1 = function_key_code(1);
inline constexpr KeyCode kKeyF2 = function_key_code(2);
inline constexpr KeyCode kKeyF3 = function_key_code(3);
inline constexpr KeyCode kKeyF4 = function_key_code(4);
inline constexpr KeyCode kKeyF5 = function_key_code(5);
inline constexpr KeyCode kKeyF6 = function_key_code(6);
inline constexpr KeyCode kKeyF7 = function_key_code(7);
inline constexpr KeyCode kKeyF8 = function_key_code(8);
inline constexpr KeyCode kKeyF9 = function_key_code(9);
inline constexpr KeyCode kKeyF10 = function_key_code(10);

// The numeric keypad's digits.
inline constexpr KeyCode kKeyKp0 = 0x4E30;
inline constexpr KeyCode kKeyKp1 = 0x4A31;
inline constexpr KeyCode kKeyKp2 = 0x4B32;
inline constexpr KeyCode kKeyKp3 = 0x4C33;
inline constexpr KeyCode kKeyKp4 = 0x4634;
inline constexpr KeyCode kKeyKp5 = 0x4735;
inline constexpr KeyCode kKeyKp6 = 0x4836;
inline constexpr KeyCode kKeyKp7 = 0x4237;
inline constexpr KeyCode kKeyKp8 = 0x4338;
inline constexpr KeyCode kKeyKp9 = 0x4439;

// Keys of the main keyboard the drill answers to: a letter alone, and with SHIFT.
inline constexpr KeyCode kKey0 = main_key('0');
inline constexpr KeyCode kKey1 = main_key('1');
inline constexpr KeyCode kKey2 = main_key('2');
inline constexpr KeyCode kKey3 = main_key('3');
inline constexpr KeyCode kKey4 = main_key('4');
inline constexpr KeyCode kKeyA = main_key('a');
inline constexpr KeyCode kKeyShiftA = main_key('A');
inline constexpr KeyCode kKeyB = main_key('b');
inline constexpr KeyCode kKeyShiftB = main_key('B');
inline constexpr KeyCode kKeyN = main_key('n');
inline constexpr KeyCode kKeyShiftN = main_key('N');
inline constexpr KeyCode kKeyQ = main_key('q');
inline constexpr KeyCode kKeyShiftQ = main_key('Q');
