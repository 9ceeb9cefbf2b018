#include "host/terminal/key_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using host::KeyCode;
using host::KeyParser;

std::vector<KeyCode> parse(const std::string& bytes) {
  KeyParser parser;
  std::vector<KeyCode> keys;
  parser.feed(bytes, keys);
  parser.timeout(keys);
  return keys;
}

TEST(KeyParser, SequencesAndBytesAsPc98Keys) {
  struct Case {
    std::string bytes;
    std::vector<KeyCode> keys;
  };
  const Case cases[] = {
      {"\x1b[A", {0x3A00}},
      {"\x1bOB", {0x3D00}},
      {"\x1b[D", {0x3B00}},
      {"\x1b[1;2C", {0x3C00}},
      {"\x1b[F", {0x3F00}},
      {"\x1b[4~", {0x3F00}},
      {"\x1bOH", {0x3E00}},
      {"\x1b[1~", {0x3E00}},
      {"\x1b[6~", {0x3600}},
      {"\x1b[5~", {0x3700}},
      {"\x1b[2~", {0x3800}},
      {"\x1b[3~", {0x3900}},
      {"\x1bOP", {0x6200}},
      {"\x1b[12~", {0x6300}},
      {"\x1b[[C", {0x6400}},
      {"\x1b[15~", {0x6600}},
      {"\x1b[17~", {0x6700}},
      {"\x1b[21~", {0x6B00}},
      {"\x1b[1;2P", {0x8200}},
      {"\x1b[21;5~", {0x9B00}},
      {"\t", {0x0F09}},
      {"\r", {0x1C0D}},
      {"\x7f", {0x0E08}},
      {"\x08", {0x0E08}},
      {"\x03", {0x2B03}},
      {"\x11", {0x1011}},
      {"1", {0x0131}},
      {"q", {0x1071}},
      {"Q", {0x1051}},
      {"!", {0x0121}},
      {"_", {0x335F}},
      {"\xc2\xa5", {0x0D5C}},
      {"\xe6\xb3\x95"
       "a",
       {0x1D61}},
      {"\x1b[<0;3;4M", {}},
      {"\x1b[99~", {}},
      {"\x1b[Z", {}},
      {"ab\x1b[Bc", {0x1D61, 0x2D62, 0x3D00, 0x2B63}},
      // Answers to queries that came late are no keys.
      {"\x1b_Gi=31;OK\x1b\\1", {0x0131}},
      {"\x1bP1$r0m\x1b\\", {}},
      {"\x1b]11;rgb:0000/0000/0000\x07q", {0x1071}},
      {"\x1b[?62;4c\x1b[6;16;8t", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    EXPECT_EQ(parse(c.bytes), c.keys);
  }
}

TEST(KeyParser, EscAloneOnlyAfterTheTimeout) {
  KeyParser parser;
  std::vector<KeyCode> keys;
  parser.feed("\x1b", keys);
  EXPECT_TRUE(keys.empty());
  EXPECT_TRUE(parser.waiting());
  // The rest of the sequence in a later read: one key.
  parser.feed("[", keys);
  parser.feed("B", keys);
  EXPECT_EQ(keys, std::vector<KeyCode>{0x3D00});
  EXPECT_FALSE(parser.waiting());

  keys.clear();
  parser.feed("\x1b", keys);
  parser.timeout(keys);
  EXPECT_EQ(keys, std::vector<KeyCode>{0x001B});

  // ESC then a key typed at once (as Alt+key sends it), and two ESCs.
  EXPECT_EQ(parse("\x1bq"), (std::vector<KeyCode>{0x001B, 0x1071}));
  EXPECT_EQ(parse("\x1b\x1b"), (std::vector<KeyCode>{0x001B, 0x001B}));
  // A sequence cut off: the ESC, then what came read as keys.
  EXPECT_EQ(parse("\x1b[1"), (std::vector<KeyCode>{0x001B, 0x1B5B, 0x0131}));
  // ESC then P or ] (as Alt+P sends it) with no terminal's string after it: the keys.
  EXPECT_EQ(parse("\x1bP1"), (std::vector<KeyCode>{0x001B, parse("P")[0], 0x0131}));
  EXPECT_EQ(parse("\x1b]"), (std::vector<KeyCode>{0x001B, parse("]")[0]}));
}

// An escape sequence is at most 64 bytes long: one that has not ended by then is taken as typed,
// the ESC key and then its bytes as keys, without waiting for the timeout; so what a paste of
// any bytes costs grows with its length only.
TEST(KeyParser, UnfinishedSequenceEndsAfter64Bytes) {
  const std::string zeros57(57, '0'), zeros58(58, '0');
  // 64 bytes: ESC [ 000...015 ; 2 ~ is SHIFT+F5.
  EXPECT_EQ(parse("\x1b[" + zeros57 + "15;2~"), std::vector<KeyCode>{0x8600});
  // 65 bytes: the ESC key, then the other bytes as the keys they are when typed alone.
  std::vector<KeyCode> typed = {0x001B};
  for (KeyCode k : parse("[" + zeros58 + "15;2~")) typed.push_back(k);
  KeyParser parser;
  std::vector<KeyCode> keys;
  parser.feed("\x1b[" + zeros58, keys);
  EXPECT_TRUE(keys.empty());
  parser.feed("15;2~", keys);
  EXPECT_FALSE(parser.waiting());
  EXPECT_EQ(keys, typed);
  // Held one byte at a time: the 64th byte that does not end the sequence lets it go.
  KeyParser slow;
  keys.clear();
  slow.feed("\x1b[", keys);
  for (int i = 0; i < 61; ++i) slow.feed("1", keys);
  EXPECT_TRUE(slow.waiting());
  EXPECT_TRUE(keys.empty());
  slow.feed("1", keys);
  EXPECT_FALSE(slow.waiting());
  EXPECT_EQ(keys.size(), 64u);
  EXPECT_EQ(keys[0], 0x001B);
}

// A terminal's string (APC, DCS, OSC) has the same bound: one that ends within 64 bytes is no
// key, one that has not is taken as typed, without waiting for the timeout.
TEST(KeyParser, TerminalStringsEndWithin64Bytes) {
  const std::string x60(60, 'x'), x61(61, 'x');
  // 64 bytes each, then q.
  EXPECT_EQ(parse("\x1bP" + x60 + "\x1b\\q"), parse("q"));
  EXPECT_EQ(parse("\x1b_" + x60 + "\x1b\\q"), parse("q"));
  EXPECT_EQ(parse("\x1b]" + x61 + "\x07q"), parse("q"));
  // 65 bytes: the ESC key, then the other bytes as typed.
  for (const std::string& rest : {"P" + x61 + "\x1b\\", "]" + x61 + "x\x07"}) {
    std::vector<KeyCode> typed = {0x001B};
    for (KeyCode k : parse(rest)) typed.push_back(k);
    KeyParser parser;
    std::vector<KeyCode> keys;
    parser.feed("\x1b" + rest, keys);
    EXPECT_FALSE(parser.waiting());
    EXPECT_EQ(keys, typed);
  }
}

TEST(KeyParser, TerminfoStringsComeFirst) {
  KeyParser parser;
  parser.add_sequence("\x1b[[E", 0x6600);
  parser.add_sequence("\x1b[25~", 0x6B00);
  std::vector<KeyCode> keys;
  parser.feed("\x1b[[E\x1b[25", keys);
  EXPECT_EQ(keys, std::vector<KeyCode>{0x6600});
  EXPECT_TRUE(parser.waiting());
  parser.feed("~", keys);
  EXPECT_EQ(keys, (std::vector<KeyCode>{0x6600, 0x6B00}));
}

}  // namespace
