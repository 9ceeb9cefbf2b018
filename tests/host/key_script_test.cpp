/*
 * Checks that a comma-separated key script becomes a list of steps, each a KeyCode or a request
 * for a dump, and that a bad token gives an error instead. A parsed script carries both the steps
 * and the error text, so the tests look at the error before they index the steps. The last test
 * checks the separate table that gives the codes of CTRL with a letter.
 */
#include "host/headless/key_script.h"

#include <gtest/gtest.h>

#include "host/frontend/key_table.h"

namespace {

struct KeyCase {
  const char* token;
  uint16_t code;
};

// Key names, characters with and without SHIFT, and raw KeyCodes, as the PC-9801 gives them.
TEST(KeyScript, TokensGiveThePc98KeyCodes) {
  // Names are taken in either case (esc, ESC), but a single character keeps its own: q is 0x1071
  // and Q is 0x1051, the same high byte with the character in the low one.
  const KeyCase cases[] = {
      {"esc", 0x001B},      {"ESC", 0x001B},   {"Tab", 0x0F09},    {"space", 0x3420},
      {"enter", 0x1C0D},    {"bs", 0x0E08},    {"up", 0x3A00},     {"down", 0x3D00},
      {"left", 0x3B00},     {"right", 0x3C00}, {"help", 0x3F00},   {"home", 0x3E00},
      {"ins", 0x3800},      {"del", 0x3900},   {"rollup", 0x3600}, {"rolldown", 0x3700},
      {"xfer", 0x3500},     {"nfer", 0x5100},  {"f1", 0x6200},     {"F10", 0x6B00},
      {"kp0", 0x4E30},      {"kp1", 0x4A31},   {"kp9", 0x4439},    {"comma", 0x302C},
      {"1", 0x0131},        {"4", 0x0434},     {"0", 0x0A30},      {"q", 0x1071},
      {"Q", 0x1051},        {"a", 0x1D61},     {"B", 0x2D42},      {"n", 0x2E6E},
      {"!", 0x0121},        {"=", 0x0B3D},     {"\\", 0x0D5C},     {"|", 0x0D7C},
      {"_", 0x335F},        {"?", 0x323F},     {"~", 0x1A7E},      {"0x4A31", 0x4A31},
      {" 0xabcd ", 0xABCD}, {"f2", 0x6300},    {"f6", 0x6700},     {"f9", 0x6A00},
      {"A", 0x1D41},        {"b", 0x2D62},     {"N", 0x2E4E},      {"3", 0x0333},
  };
  for (const KeyCase& c : cases) {
    host::KeyScript script = host::parse_key_script(c.token);
    ASSERT_TRUE(script.error.empty()) << c.token << ": " << script.error;
    ASSERT_EQ(script.steps.size(), 1u) << c.token;
    EXPECT_FALSE(script.steps[0].dump) << c.token;
    EXPECT_EQ(script.steps[0].key_code, c.code) << c.token;
  }
}

TEST(KeyScript, ListWithDumpsInOrder) {
  host::KeyScript script = host::parse_key_script(" dump , 1 ,down,DUMP,f10");
  ASSERT_TRUE(script.error.empty());
  ASSERT_EQ(script.steps.size(), 5u);
  EXPECT_TRUE(script.steps[0].dump);
  EXPECT_EQ(script.steps[1].key_code, 0x0131);
  EXPECT_EQ(script.steps[2].key_code, 0x3D00);
  EXPECT_TRUE(script.steps[3].dump);
  EXPECT_EQ(script.steps[4].key_code, 0x6B00);
  // An empty script is no steps, though an empty token between commas is an error.
  EXPECT_TRUE(host::parse_key_script("").steps.empty());
}

TEST(KeyScript, MalformedTokensAreNamed) {
  // Empty tokens fail in the middle and at the end, and a raw code of two or five hex digits fails
  // where four are taken.
  for (const char* bad : {"1,,2", "f11", "0x12", "0x12345", "enterr", "1,", "\xe6\xb3\x95"}) {
    host::KeyScript script = host::parse_key_script(bad);
    EXPECT_FALSE(script.error.empty()) << bad;
  }
  EXPECT_NE(host::parse_key_script("up,f11").error.find("f11"), std::string::npos);
}

TEST(KeyTable, CtrlLetters) {
  // The low byte is the letter's place in the alphabet, whatever its case: c gives 03, A gives 01,
  // z gives 1A (26).
  EXPECT_EQ(host::key_for_ctrl_letter('c'), 0x2B03);
  EXPECT_EQ(host::key_for_ctrl_letter('A'), 0x1D01);
  EXPECT_EQ(host::key_for_ctrl_letter('z'), 0x291A);
  EXPECT_FALSE(host::key_for_ctrl_letter('1').has_value());
}

}  // namespace
