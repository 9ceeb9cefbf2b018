// The MS-DOS console on the text screen: cells, Shift-JIS words, control codes, scrolling and
// the escape sequences of the PC-9801 console.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/machine.h"
#include "tests/machine/dos_calls.h"

namespace {

using dos_test::int21;
using dos_test::put_bytes;
using dos_test::write_console;

uint16_t code_at(int row, int col) {
  return machine::peekw(0xA000, row * 160 + col * 2);
}
uint8_t attr_at(int row, int col) {
  return machine::peekb(0xA200, row * 160 + col * 2);
}
uint8_t work(uint16_t off) {
  return machine::peekb(0x0060, off);
}

std::vector<uint16_t> codes(int row, int col, int n) {
  std::vector<uint16_t> out;
  for (int i = 0; i < n; ++i) out.push_back(code_at(row, col + i));
  return out;
}

// The text of a row as single-byte characters.
std::string row_text(int row, int col = 0, int n = 80) {
  std::string out;
  for (int i = 0; i < n; ++i) out += static_cast<char>(code_at(row, col + i) & 0xFF);
  return out;
}

void run(const std::function<void()>& body) {
  machine::Machine m;
  m.run(body);
}

TEST(Console, StartsClearWithTheFunctionKeyLine) {
  run([] {
    EXPECT_EQ(work(0x0110), 0);
    EXPECT_EQ(work(0x011C), 0);
    EXPECT_EQ(work(0x0111), 1);
    EXPECT_EQ(work(0x0113), 1);
    EXPECT_EQ(work(0x011D), 0xE1);
    EXPECT_EQ(row_text(0), std::string(80, ' '));
    EXPECT_EQ(attr_at(0, 0), 0xE1);
    std::string line(80, ' ');
    const char* labels[] = {" C1", " CU", " CA", " S1", " SU", "VOID", "NWL", "INS", "REP", " ^Z"};
    int columns[] = {4, 11, 18, 25, 32, 42, 49, 56, 63, 70};
    for (int i = 0; i < 10; ++i) line.replace(columns[i], std::string(labels[i]).size(), labels[i]);
    EXPECT_EQ(row_text(24), line);
  });
}

TEST(Console, WordsOfSingleAndDoubleByteText) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<uint16_t> words;  // from the top-left cell on
    int column_after;
  } cases[] = {
      {"ASCII", "Ab1", {0x0041, 0x0062, 0x0031}, 3},
      {"half-width katakana and graphics", "\xB1\x80\xF0", {0x00B1, 0x0080, 0x00F0}, 3},
      {"hiragana a", "\x82\xA0", {0x2204, 0xA204}, 2},
      {"kanji", "\x96\xE2\x91\xE8", {0x642C, 0xE42C, 0x6A22, 0xEA22}, 4},
      {"black square (row 2)", "\x81\xA1x", {0x2302, 0xA302, 0x0078}, 3},
      {"a JIS row 29h character takes one cell", "\x85\x40x", {0x2109, 0x0078}, 2},
      {"JIS row 2Bh", "\x86\x40x", {0x210B, 0x0078}, 2},
      {"JIS row 2Ch takes two", "\x86\x9F", {0x210C, 0xA10C}, 2},
      {"a lead byte without its trail passes a cell",
       "a\x82"
       "1z",
       {0x0061, 0x0020, 0x0031, 0x007A},
       4},
      {"a lone lead byte at the end writes nothing", "a\x82", {0x0061, 0x0020}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    run([&] {
      write_console(c.bytes);
      EXPECT_EQ(codes(0, 0, static_cast<int>(c.words.size())), c.words);
      EXPECT_EQ(work(0x011C), c.column_after);
      for (size_t i = 0; i < c.words.size(); ++i) {
        EXPECT_EQ(attr_at(0, static_cast<int>(i)), 0xE1);
      }
    });
  }
}

TEST(Console, ControlCodesMoveTheCursor) {
  struct Case {
    const char* what;
    std::string bytes;
    int row, column;
    std::string row0;  // the start of row 0
  } cases[] = {
      {"CR LF", "ab\r\ncd", 1, 2, "ab  "},
      {"CR only", "abc\rX", 0, 1, "Xbc "},
      {"BS", "abc\b\bX", 0, 2, "aXc "},
      {"BS at column 0", "\bX", 0, 1, "X   "},
      {"TAB", "a\tb", 0, 9, "a       b"},
      {"bell is dropped",
       "a\x07"
       "b",
       0, 2, "ab  "},
      {"cursor up",
       "\r\n\r\n\x0B"
       "x",
       1, 1, "    "},
      {"cursor right",
       "a\x0C"
       "b",
       0, 3, "a b "},
      {"home",
       "abc\x1E"
       "X",
       0, 1, "Xbc "},
      {"clear screen",
       "abc\x1A"
       "X",
       0, 1, "X   "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    run([&] {
      write_console(c.bytes);
      EXPECT_EQ(work(0x0110), c.row);
      EXPECT_EQ(work(0x011C), c.column);
      EXPECT_EQ(row_text(0, 0, static_cast<int>(c.row0.size())), c.row0);
    });
  }
}

TEST(Console, WrapsAndScrollsTheTextRows) {
  run([] {
    std::string text;
    for (int i = 0; i < 30; ++i) text += "line " + std::to_string(i) + "\r\n";
    write_console(text);
    // 24 text rows above the function-key line: lines 7 to 29, then the cursor's empty row.
    EXPECT_EQ(row_text(0, 0, 8), "line 7  ");
    EXPECT_EQ(row_text(22, 0, 8), "line 29 ");
    EXPECT_EQ(row_text(23, 0, 8), "        ");
    EXPECT_EQ(work(0x0110), 23);
    EXPECT_EQ(row_text(24, 4, 6), " C1   ");
    EXPECT_EQ(attr_at(24, 4), 0xE5);

    // The 80th cell moves the cursor to the next row; a double-byte character that does not fit
    // in the last cell goes to the next row whole.
    write_console("\x1B[1;1H" + std::string(80, 'w'));
    EXPECT_EQ(work(0x0110), 1);
    EXPECT_EQ(work(0x011C), 0);
    write_console("\x1B[3;80H\x82\xA0");
    EXPECT_EQ(code_at(2, 79), 0x0020);
    EXPECT_EQ(codes(3, 0, 2), (std::vector<uint16_t>{0x2204, 0xA204}));
  });
}

TEST(Console, TheWorkAreaPlacesTheCursor) {
  run([] {
    // A program that places the cursor through the work area, as its cursor routine does.
    machine::pokeb(0x0060, 0x0110, 5);
    machine::pokeb(0x0060, 0x011C, 10);
    machine::pokeb(0x0060, 0x011D, 0x41);
    write_console("Hi");
    EXPECT_EQ(row_text(5, 10, 2), "Hi");
    EXPECT_EQ(attr_at(5, 10), 0x41);
    EXPECT_EQ(work(0x011C), 12);
  });
}

TEST(Console, FunctionKeyLineAndRowMode) {
  run([] {
    write_console("\x1B[>1h");
    EXPECT_EQ(work(0x0111), 0);
    EXPECT_EQ(row_text(24), std::string(80, ' '));
    EXPECT_EQ(attr_at(24, 4), 0xE1);
    // Without the line the text has 25 rows.
    write_console("\x1B[25;1Hbottom");
    EXPECT_EQ(row_text(24, 0, 6), "bottom");

    write_console("\x1B[>1l");
    EXPECT_EQ(work(0x0111), 1);
    struct Field {
      int column;
      const char* label;
    } fields[] = {{4, " C1   "},  {11, " CU   "}, {18, " CA   "}, {25, " S1   "}, {32, " SU   "},
                  {42, "VOID  "}, {49, "NWL   "}, {56, "INS   "}, {63, "REP   "}, {70, " ^Z   "}};
    for (const Field& f : fields) {
      EXPECT_EQ(row_text(24, f.column, 6), f.label);
      for (int i = 0; i < 6; ++i) EXPECT_EQ(attr_at(24, f.column + i), 0xE5);
      EXPECT_EQ(attr_at(24, f.column + 6), 0xE1);
    }
    // The cursor's row became the function-key line: the text moved up a row.
    EXPECT_EQ(row_text(23, 0, 6), "bottom");
    EXPECT_EQ(work(0x0110), 23);

    write_console("\x1B[>3h");
    EXPECT_EQ(work(0x0113), 0);
    EXPECT_EQ(row_text(19, 4, 6), " C1   ");
    EXPECT_EQ(row_text(24), std::string(80, ' '));
    EXPECT_EQ(work(0x0110), 0);
    write_console("\x1B[30;1Hx");  // rows beyond the 19 text rows are not reached
    EXPECT_EQ(work(0x0110), 18);

    write_console("\x1B[>3l");
    EXPECT_EQ(work(0x0113), 1);
    EXPECT_EQ(row_text(24, 4, 6), " C1   ");
    EXPECT_EQ(row_text(19), std::string(80, ' '));
  });
}

TEST(Console, SelectGraphicRendition) {
  struct Case {
    std::string sequence;
    uint8_t attribute;
  } cases[] = {
      {"\x1B[31m", 0x41},      {"\x1B[30m", 0x01},          {"\x1B[34m", 0x21},
      {"\x1B[37m", 0xE1},      {"\x1B[36m", 0xA1},          {"\x1B[7m", 0xE5},
      {"\x1B[5m", 0xE3},       {"\x1B[4m", 0xE9},           {"\x1B[32;7m", 0x85},
      {"\x1B[7m\x1B[m", 0xE1}, {"\x1B[31;7m\x1B[0m", 0xE1}, {"\x1B[0;33;5m", 0xC3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sequence.substr(1));
    run([&] {
      write_console(c.sequence + "x");
      EXPECT_EQ(work(0x011D), c.attribute);
      EXPECT_EQ(attr_at(0, 0), c.attribute);
      EXPECT_EQ(code_at(0, 0), 'x');
    });
  }
}

TEST(Console, ClearAndPosition) {
  run([] {
    write_console("first\r\nsecond\r\nthird");
    write_console("\x1B[2;3H");
    EXPECT_EQ(work(0x0110), 1);
    EXPECT_EQ(work(0x011C), 2);
    write_console("\x1B[K");
    EXPECT_EQ(row_text(1, 0, 7), "se     ");
    EXPECT_EQ(row_text(2, 0, 5), "third");
    write_console("\x1B[H");
    EXPECT_EQ(work(0x0110), 0);
    EXPECT_EQ(work(0x011C), 0);
    write_console("\x1B[2J");
    EXPECT_EQ(row_text(0, 0, 5), "     ");
    EXPECT_EQ(row_text(2, 0, 5), "     ");
    EXPECT_EQ(row_text(24, 4, 6), " C1   ");  // the function-key line stays
    write_console("\x1B[10;20fz\x1B[99;99H");
    EXPECT_EQ(code_at(9, 19), 'z');
    EXPECT_EQ(work(0x0110), 23);
    EXPECT_EQ(work(0x011C), 79);
  });
}

TEST(Console, UnknownSequencesAreSwallowed) {
  run([] {
    std::string text = "A\x1B[?25lB\x1B[12zC\x1B[>9hD\x1BQE\x1B[" + std::string(100, '7') +
                       "mF\x1B[>1;2;3;4;5;6;7;8;9;10lG";
    write_console(text);
    EXPECT_EQ(row_text(0, 0, 8), "ABCDEFG ");
    EXPECT_EQ(work(0x011D), 0xE1);
    EXPECT_EQ(work(0x0111), 1);
  });
}

// ESC, intermediate bytes 20h-2Fh, then one final byte: the kanji and graphic character modes
// ESC ")0" and ESC ")3" and the character set selections ESC "(" x leave nothing on the screen.
TEST(Console, EscapeWithIntermediateBytesIsSwallowedWhole) {
  run([] {
    write_console("A\x1B)3B\x1B)0C\x1B(JD\x1B$ (BE\x1B)\r\nF");
    EXPECT_EQ(row_text(0, 0, 6), "ABCDE ");
    // A control code cuts the sequence short and is itself.
    EXPECT_EQ(row_text(1, 0, 2), "F ");
  });
}

TEST(Console, EveryWayOfWritingReachesTheScreenAndTheLog) {
  machine::Machine m;
  m.run([] {
    put_bytes("one$two");
    int21(0x0900, 0, 0, 0);
    write_console("|three|");
    put_bytes("four", dos_test::kScratch, 0x100);
    int21(0x4000, 2, 4, 0x100);
    int21(0x0200, 0, 0, '!');
    int21(0x0600, 0, 0, '?');
    int21(0x4000, 3, 4, 0x100);  // AUX takes it and shows nothing
    EXPECT_EQ(row_text(0, 0, 18), "one|three|four!?  ");
  });
  EXPECT_EQ(m.console_log(), "one|three|four!?");
}

}  // namespace

namespace {

// Whatever bytes a program writes, the console stays on its rows: the cursor within the text
// rows and nothing written past the screen's last row.
TEST(Console, AnyBytesKeepTheConsoleOnTheScreen) {
  run([] {
    uint32_t seed = 12345;
    auto next = [&] {
      seed = seed * 1103515245u + 12345u;
      return static_cast<uint8_t>(seed >> 16);
    };
    // Bytes drawn with a bias to ESC, '[', digits and control codes, so sequences happen.
    const std::string alphabet = "\x1B[>;0123456789hlmJKHfABCDsu=*\r\n\b\t\x0B\x0C\x1A\x1E\x82\xA0";
    for (int round = 0; round < 200; ++round) {
      std::string text;
      for (int i = 0; i < 300; ++i) {
        uint8_t b = next();
        text += (b & 1) ? alphabet[b % alphabet.size()] : static_cast<char>(next());
      }
      write_console(text);
      int rows = work(0x0113) ? 25 : 20;
      int text_rows = rows - (work(0x0111) ? 1 : 0);
      ASSERT_LT(work(0x0110), text_rows);
      ASSERT_LT(work(0x011C), 80);
    }
    for (int off = 25 * 160; off < 0x2000; off += 2) {
      ASSERT_EQ(machine::peekw(0xA000, off), 0) << off;
      ASSERT_EQ(machine::peekb(0xA200, off), 0) << off;
    }
  });
}

}  // namespace
