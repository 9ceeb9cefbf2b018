// The extended MS-DOS key definitions (int DCh) and what console input makes of keys.
#include <gtest/gtest.h>

#include <string>

#include "machine/machine.h"
#include "tests/machine/dos_calls.h"
#include "tests/support/scripted_keys.h"

namespace {

using dos_test::get_bytes;
using dos_test::int21;
using dos_test::kScratch;
using dos_test::put_bytes;
using machine::Regs;

Regs int_dc(uint8_t cl, uint16_t ax, uint16_t dx) {
  Regs r;
  r.ax = ax;
  r.cx = cl;
  r.ds = kScratch;
  r.dx = dx;
  machine::int86(0xDC, r);
  return r;
}

TEST(KeyDefinitions, CursorKeysStartWithMsDosDefinitions) {
  machine::Machine m;
  m.run([] {
    struct Case {
      uint16_t key;
      std::string slot;
    } cases[] = {
        {0x19, std::string("\x0B\0\0\0\0\0", 6)},
        {0x1A, std::string("\x08\0\0\0\0\0", 6)},
        {0x1B, std::string("\x0C\0\0\0\0\0", 6)},
        {0x1C, std::string("\x0A\0\0\0\0\0", 6)},
    };
    for (const Case& c : cases) {
      put_bytes(std::string(8, '\xAA'), kScratch, 0x100);
      int_dc(0x0C, c.key, 0x100);
      EXPECT_EQ(get_bytes(kScratch, 0x100, 6), c.slot) << c.key;
      EXPECT_EQ(machine::peekb(kScratch, 0x106), 0xAA);  // a 6-byte slot, nothing more
    }
  });
}

TEST(KeyDefinitions, SetThenRestore) {
  machine::Machine m;
  m.run([] {
    // Save, set as the framework does, read back, put the saved one back.
    int_dc(0x0C, 0x19, 0x100);
    put_bytes(std::string("\x1E\0", 2), kScratch, 0x200);
    int_dc(0x0D, 0x19, 0x200);
    int_dc(0x0C, 0x19, 0x300);
    EXPECT_EQ(get_bytes(kScratch, 0x300, 6), std::string("\x1E\0\0\0\0\0", 6));
    // A definition longer than its slot keeps what fits with the zero byte behind it.
    put_bytes("ABCDEFGHIJ", kScratch, 0x200);
    int_dc(0x0D, 0x1A, 0x200);
    int_dc(0x0C, 0x1A, 0x300);
    EXPECT_EQ(get_bytes(kScratch, 0x300, 6), std::string("ABCDE\0", 6));

    int_dc(0x0D, 0x19, 0x100);
    int_dc(0x0C, 0x19, 0x300);
    EXPECT_EQ(get_bytes(kScratch, 0x300, 6), std::string("\x0B\0\0\0\0\0", 6));
    // All keys at once: 20 slots of 16 bytes, then 11 of 6; ↑ is at 20 * 16 + 4 * 6.
    int_dc(0x0C, 0x0000, 0x400);
    EXPECT_EQ(machine::peekb(kScratch, 0x400 + 320 + 4 * 6), 0x0B);
    EXPECT_EQ(get_bytes(kScratch, 0x400 + 320 + 5 * 6, 6), std::string("ABCDE\0", 6));
  });
  // The definitions outlive the program, as MS-DOS keeps them.
  m.run([] {
    int_dc(0x0C, 0x1A, 0x300);
    EXPECT_EQ(get_bytes(kScratch, 0x300, 6), std::string("ABCDE\0", 6));
  });
}

// A keyboard nobody types on: an empty poll returns at once.
class Untouched : public machine::HostHooks {
 public:
  void idle(machine::Machine&) override {}
};

TEST(KeyDefinitions, DirectConsoleInputDeliversCharactersAndDefinitions) {
  machine::Machine m;
  Untouched keyboard;
  m.set_host(&keyboard);
  bool finished = false;
  m.run([&] {
    // Nothing waiting: ZF set.
    Regs none = int21(0x06FF & 0xFF00, 0, 0, 0xFF);
    EXPECT_TRUE(none.zf);
    // 'a', ↑ (no character: its definition 0Bh), f·1 (ESC S), HELP (defined empty: passed over),
    // XFER (no character, no definition: passed over), RETURN.
    for (uint16_t key : {0x1D61, 0x3A00, 0x6200, 0x3F00, 0x3500, 0x1C0D}) m.push_key(key);
    std::string got;
    for (;;) {
      Regs r = int21(0x0600, 0, 0, 0xFF);
      if (r.zf) break;
      got += static_cast<char>(r.al());
    }
    EXPECT_EQ(got, "a\x0B\x1BS\r");
    EXPECT_EQ(m.keys_waiting(), 0);
    finished = true;
  });
  EXPECT_TRUE(finished);
}

// A program that polls through MS-DOS (input status 0Bh, direct input 06h with DL = FFh) finds
// the buffer empty and lets the front end wait for a key, as a poll of the BIOS does; so a poll
// loop gets the key typed meanwhile. The flush of 0Ch takes only what is there.
TEST(KeyDefinitions, PollingThroughMsDosLetsTheFrontEndType) {
  struct Case {
    const char* name;
    uint16_t ax;
  } cases[] = {{"input status", 0x0B00}, {"direct input", 0x0600}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    machine::Machine m;
    test_support::ScriptedKeys typist({0x1D61});
    m.set_host(&typist);
    int polls = 0;
    bool ready = false;
    int status = m.run([&] {
      while (!ready && polls < 1000) {
        Regs r = int21(c.ax, 0, 0, 0xFF);
        ready = c.ax == 0x0B00 ? r.al() == 0xFF : !r.zf;
        ++polls;
      }
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(ready);
    EXPECT_EQ(polls, 2);
  }
  machine::Machine m;
  test_support::ScriptedKeys typist({0x1D61});
  m.set_host(&typist);
  m.run([&] {
    m.push_key(0x1E73);
    EXPECT_TRUE(int21(0x0C06, 0, 0, 0xFF).zf);
  });
  EXPECT_EQ(m.keys_waiting(), 0);
}

TEST(KeyDefinitions, FlushEmptiesTheBuffer) {
  machine::Machine m;
  m.run([&] {
    m.push_key(0x1D61);
    m.push_key(0x1E73);
    Regs r = int21(0x0C06, 0, 0, 0xFF);
    EXPECT_TRUE(r.zf);
    EXPECT_EQ(m.keys_waiting(), 0);
  });
}

TEST(KeyDefinitions, ReadingStandardInputTakesALine) {
  machine::Machine m;
  test_support::ScriptedKeys typist(
      {0x1D61, 0x1E62, 0x0E08, 0x1F63, 0x3B00, 0x1C0D, 0x1D78, 0x1C0D});
  m.set_host(&typist);
  m.run([] {
    Regs r = int21(0x3F00, 0, 100, 0x100);
    EXPECT_FALSE(r.cf);
    // a, b rubbed out, c, ← (its definition 08h rubs out c too), RETURN.
    EXPECT_EQ(get_bytes(kScratch, 0x100, r.ax), "a\r\n");
    // A short read leaves the rest of the line for the next one.
    Regs first = int21(0x3F00, 0, 1, 0x100);
    EXPECT_EQ(get_bytes(kScratch, 0x100, first.ax), "x");
    Regs rest = int21(0x3F00, 0, 10, 0x100);
    EXPECT_EQ(get_bytes(kScratch, 0x100, rest.ax), "\r\n");
  });
  EXPECT_EQ(m.console_log().substr(0, 2), "ab");
}

}  // namespace

namespace {

TEST(ConsoleInput, BufferedLineInput) {
  machine::Machine m;
  test_support::ScriptedKeys typist({0x1D61, 0x1E62, 0x1F63, 0x2064, 0x1C0D});
  m.set_host(&typist);
  m.run([] {
    // Room for 3 bytes and the CR: typing goes on until RETURN, what does not fit is not taken.
    machine::pokeb(kScratch, 0x100, 4);
    int21(0x0A00, 0, 0, 0x100);
    EXPECT_EQ(get_bytes(kScratch, 0x101, 5), std::string("\x03"
                                                         "abc\r",
                                                         5));
  });
  EXPECT_EQ(m.console_log(), "abc\r");
}

TEST(ConsoleInput, CtrlCEndsTheProgramUnlessItHasAHandler) {
  {
    machine::Machine m;
    test_support::ScriptedKeys typist({0x1D61, 0x2B03, 0x1C0D});
    m.set_host(&typist);
    bool after = false;
    int status = m.run([&] {
      int21(0x3F00, 0, 10, 0x100);
      after = true;
    });
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(after);
    EXPECT_EQ(m.console_log(), "a^C\r\n");
  }
  {
    machine::Machine m;
    test_support::ScriptedKeys typist({0x1D61, 0x2B03, 0x1C0D});
    m.set_host(&typist);
    m.run([&] {
      int21(0x2523, 0, 0, 0x0000, 0x7000);  // the program's own do-nothing handler
      Regs r = int21(0x3F00, 0, 10, 0x100);
      EXPECT_EQ(get_bytes(kScratch, 0x100, r.ax), "a\r\n");
      // Direct input takes CTRL+C as a character.
      m.push_key(0x2B03);
      EXPECT_EQ(int21(0x0600, 0, 0, 0xFF).al(), 0x03);
    });
  }
}

}  // namespace
