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

std::string repeated(const std::string& part, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += part;
  return out;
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
  // Alt+digit: the function keys, for those a terminal keeps for itself.
  EXPECT_EQ(parse("\x1b"
                  "1"),
            std::vector<KeyCode>{0x6200});
  EXPECT_EQ(parse("\x1b"
                  "2\x1b"
                  "6\x1b"
                  "9"),
            (std::vector<KeyCode>{0x6300, 0x6700, 0x6A00}));
  EXPECT_EQ(parse("\x1b"
                  "0"),
            std::vector<KeyCode>{0x6B00});
  // ESC [ alone (as Alt+[ sends it), then a key.
  EXPECT_EQ(parse("\x1b["), (std::vector<KeyCode>{0x001B, 0x1B5B}));
  EXPECT_EQ(parse("\x1b[\x01"), (std::vector<KeyCode>{0x001B, 0x1B5B, parse("\x01")[0]}));
}

// A key's sequence is at most 64 bytes long, and the parser holds no more: so what a paste of
// any bytes costs grows with its length only.
TEST(KeyParser, SequencesOfUpTo64BytesAreKeys) {
  const std::string zeros57(57, '0');
  // 64 bytes: ESC [ 000...015 ; 2 ~ is SHIFT+F5.
  EXPECT_EQ(parse("\x1b[" + zeros57 + "15;2~"), std::vector<KeyCode>{0x8600});
  // Held one byte at a time: past 64 bytes, nothing is held but the drop goes on.
  KeyParser slow;
  std::vector<KeyCode> keys;
  slow.feed("\x1b[", keys);
  for (int i = 0; i < 200; ++i) slow.feed("1", keys);
  EXPECT_TRUE(slow.waiting());
  slow.feed("~q", keys);
  EXPECT_FALSE(slow.waiting());
  EXPECT_EQ(keys, parse("q"));
}

// What a terminal sends as answers to queries (such as those that come after the probes gave up
// on them) gives no key, whole or broken: each form whole, byte by byte, cut off and then the
// timeout, and cut off by the next answer, then the user's key q, which is the one key.
TEST(KeyParser, AnswersWholeOrBrokenAreNoKeys) {
  struct Case {
    const char* name;
    std::string body, end;  // the answer is body + end; cut off, it is body alone
  };
  const std::string da1 = "\x1b[?62;c";
  const Case cases[] = {
      {"kitty OK", "\x1b_Gi=31;OK", "\x1b\\"},
      {"kitty error", "\x1b_Gi=31;EINVAL:bad", "\x1b\\"},
      {"kitty error of 200 bytes", "\x1b_Gi=31;EINVAL:" + std::string(180, 'x'), "\x1b\\"},
      {"DCS", "\x1bP1$r0m", "\x1b\\"},
      {"DCS of 5000 bytes", "\x1bP1$r" + std::string(5000, 'x'), "\x1b\\"},
      {"OSC with BEL", "\x1b]11;rgb:0000/0000/0000", "\x07"},
      {"OSC with ST", "\x1b]11;rgb:ffff/ffff/ffff", "\x1b\\"},
      {"OSC of 300 bytes with BEL", "\x1b]2;" + std::string(300, 't'), "\x07"},
      {"PM", "\x1b^note", "\x1b\\"},
      {"DA1", "\x1b[?62;4", "c"},
      {"DA1 of 200 KB", "\x1b[?62" + repeated(";4", 100000), "c"},
      {"DA2", "\x1b[>41;330;0", "c"},
      {"cursor position report", "\x1b[12;40", "R"},
      {"cursor position report in row 1", "\x1b[1;40", "R"},
      {"window report", "\x1b[6;16;8", "t"},
      {"sixel registers", "\x1b[?1;0;256", "S"},
      {"mode report", "\x1b[?2026;2$", "y"},
  };
  const std::vector<KeyCode> q = parse("q");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string whole = c.body + c.end;
    EXPECT_EQ(parse(whole + "q"), q) << "whole";
    {
      KeyParser parser;
      std::vector<KeyCode> keys;
      for (char ch : whole + "q") parser.feed(std::string(1, ch), keys);
      EXPECT_EQ(keys, q) << "byte by byte";
    }
    {
      KeyParser parser;
      std::vector<KeyCode> keys;
      parser.feed(c.body, keys);
      EXPECT_TRUE(parser.waiting());
      EXPECT_EQ(parser.wait_ms(25), host::kAnswerRestMs);
      parser.timeout(keys);
      EXPECT_FALSE(parser.waiting());
      parser.feed("q", keys);
      EXPECT_EQ(keys, q) << "cut off, then the timeout";
    }
    EXPECT_EQ(parse(c.body + da1 + "q"), q) << "cut off by the next answer";
  }
  // An ESC alone waits the short time of a key.
  KeyParser parser;
  std::vector<KeyCode> keys;
  parser.feed("\x1b", keys);
  EXPECT_EQ(parser.wait_ms(25), 25);
  // A string that never ends is dropped up to its bound; what comes after is keys again.
  std::string endless = "\x1bP";
  endless.append(host::kLongestAnswer, 'x');
  EXPECT_EQ(parse(endless + "q").back(), q[0]);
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
