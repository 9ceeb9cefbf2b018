// What MS-DOS hands the program: environment block, PSP, vectors, version, clock, exit status.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <type_traits>
#include <vector>

#include "machine/core.h"
#include "machine/dos.h"
#include "machine/machine.h"
#include "tests/machine/dos_calls.h"

namespace {

// MS-DOS's state belongs to one machine: a copy would share it and free it twice.
static_assert(!std::is_copy_constructible_v<machine::Dos>);
static_assert(!std::is_copy_assignable_v<machine::Dos>);

using dos_test::get_bytes;
using dos_test::int21;
using machine::Regs;

template <size_t N>
std::string bytes(const char (&text)[N]) {
  return std::string(text, N - 1);
}

std::string environment_of(uint16_t psp, size_t n) {
  return get_bytes(machine::peekw(psp, 0x2C), 0, n);
}

TEST(Process, EnvironmentBlockHoldsTheStringsThenTheProgramPath) {
  struct Case {
    std::vector<std::string> environment;
    std::string program_name;
    std::string expected;
  } cases[] = {
      {{"ZTDEF=C:\\DEFS", "PATH=A:\\"},
       "DREL.EXE",
       bytes("ZTDEF=C:\\DEFS\0PATH=A:\\\0\0\x01\0A:\\DREL.EXE\0")},
      {{"A=", "B = x "}, "Drel.exe", bytes("A=\0B = x \0\0\x01\0A:\\Drel.exe\0")},
      // Without strings the block begins with the empty string that ends them.
      {{}, "DREL.EXE", bytes("\0\x01\0A:\\DREL.EXE\0")},
  };
  for (const Case& c : cases) {
    machine::MachineConfig config;
    config.environment = c.environment;
    config.program_name = c.program_name;
    machine::Machine m(config);
    m.run([&] {
      uint16_t psp = int21(0x5100).bx;
      EXPECT_EQ(environment_of(psp, c.expected.size()), c.expected);
    });
  }
}

TEST(Process, StringsThatTheBlockCannotHoldAreNamedAndLeftOut) {
  // The block's room for strings: kMaxEnvironment less the ending zero, the count word and
  // "A:\DREL.EXE" with its zero.
  const size_t room = machine::kMaxEnvironment - 1 - 2 - 12;
  // With its zero, this string leaves room for exactly "B=1" and its zero.
  const std::string fits = "A=" + std::string(room - 1 - 2 - 4, 'x');
  struct Case {
    std::vector<std::string> environment;
    std::vector<std::string> left_out;
  } cases[] = {
      {{"A=1", "B=2"}, {}},
      {{"A=1", "", "B=2"}, {""}},
      {{"A=1", std::string("B=\0x", 4)}, {std::string("B=\0x", 4)}},
      {{fits, "B=1"}, {}},
      {{fits, "B=12", "C="}, {"B=12"}},
      {{"A=" + std::string(room, 'x'), "B=1"}, {"A=" + std::string(room, 'x')}},
  };
  for (const Case& c : cases) {
    machine::MachineConfig config;
    config.environment = c.environment;
    EXPECT_EQ(machine::environment_left_out(config), c.left_out);
    // What is left out is not in the block; what is kept is, in order.
    std::string expected;
    for (const std::string& s : c.environment) {
      if (std::find(c.left_out.begin(), c.left_out.end(), s) == c.left_out.end()) {
        expected += s + '\0';
      }
    }
    expected += bytes("\0\x01\0A:\\DREL.EXE\0");
    machine::Machine m(config);
    m.run([&] {
      uint16_t psp = int21(0x5100).bx;
      EXPECT_EQ(environment_of(psp, expected.size()), expected);
    });
  }
}

TEST(Process, PspLayout) {
  machine::Machine m;
  m.run(
      [] {
        uint16_t psp = int21(0x5100).bx;
        EXPECT_EQ(int21(0x6200).bx, psp);
        EXPECT_EQ(get_bytes(psp, 0, 2), "\xCD\x20");
        EXPECT_EQ(get_bytes(psp, 0x50, 3), "\xCD\x21\xCB");
        EXPECT_EQ(machine::peekw(psp, 0x32), 20);
        EXPECT_EQ(machine::peekw(psp, 0x34), 0x18);
        EXPECT_EQ(machine::peekw(psp, 0x36), psp);
        EXPECT_EQ(get_bytes(psp, 0x18, 20),
                  std::string("\x01\x01\x01\x00\x02", 5) + std::string(15, '\xFF'));
        EXPECT_EQ(get_bytes(psp, 0x80, 17), bytes("\x0F/F bank.txt /Q3\r"));
      },
      {"/F", "bank.txt", "/Q3"});
}

TEST(Process, CommandTail) {
  struct Case {
    std::vector<std::string> args;
    std::string text;
  } cases[] = {
      {{}, ""},
      {{"/G"}, "/G"},
      {{"a", "", "b"}, "a  b"},
      {{std::string(200, 'x')}, std::string(126, 'x')},  // cut to what fits before CR
      {{std::string(120, 'y'), "zzzzzzzzzz"}, std::string(120, 'y') + " zzzzz"},
  };
  for (const Case& c : cases) {
    machine::Machine m;
    m.run(
        [&] {
          uint16_t psp = int21(0x5100).bx;
          EXPECT_EQ(machine::peekb(psp, 0x80), c.text.size());
          EXPECT_EQ(get_bytes(psp, 0x81, c.text.size() + 1), c.text + "\r");
        },
        c.args);
  }
}

TEST(Process, VectorsAndBreakCheck) {
  machine::Machine m;
  m.run([] {
    // MS-DOS's own routines for CTRL+C and STOP, each an address of its own.
    Regs v23 = int21(0x3523);
    Regs v06 = int21(0x3506);
    EXPECT_NE(v23.es, 0);
    EXPECT_FALSE(v23.es == v06.es && v23.bx == v06.bx);
    EXPECT_EQ(machine::peekb(v23.es, v23.bx), 0xCF);  // IRET

    EXPECT_FALSE(int21(0x2523, 0, 0, 0x1234, 0x5678).cf);
    Regs back = int21(0x3523);
    EXPECT_EQ(back.es, 0x5678);
    EXPECT_EQ(back.bx, 0x1234);
    EXPECT_EQ(machine::peekw(0, 0x23 * 4), 0x1234);
    EXPECT_EQ(machine::peekw(0, 0x23 * 4 + 2), 0x5678);

    EXPECT_EQ(int21(0x3300).dl(), 0);
    int21(0x3301, 0, 0, 1);
    EXPECT_EQ(int21(0x3300).dl(), 1);
    int21(0x3301, 0, 0, 0);
    EXPECT_EQ(int21(0x3300).dl(), 0);
  });
  // MS-DOS puts 23h back when the program ends.
  EXPECT_NE(
      machine::core_of(m).ram()[0x23 * 4 + 2] | (machine::core_of(m).ram()[0x23 * 4 + 3] << 8),
      0x5678);
}

TEST(Process, VersionAndClock) {
  machine::MachineConfig config;
  config.fixed_clock = machine::TimeOfDay{9, 5, 7, 42};
  machine::Machine m(config);
  m.run([] {
    Regs v = int21(0x3000);
    EXPECT_EQ(v.al(), 3);
    EXPECT_EQ(v.ah(), 30);
    Regs t = int21(0x2C00);
    EXPECT_EQ(t.ch(), 9);
    EXPECT_EQ(t.cl(), 5);
    EXPECT_EQ(t.dh(), 7);
    EXPECT_EQ(t.dl(), 42);
  });
  machine::Machine host_clock;
  host_clock.run([] {
    Regs t = int21(0x2C00);
    EXPECT_LT(t.ch(), 24);
    EXPECT_LT(t.cl(), 60);
    EXPECT_LT(t.dh(), 60);
    EXPECT_LT(t.dl(), 100);
  });
}

TEST(Process, ExitStatus) {
  for (int status : {0, 1, 3, 255}) {
    machine::Machine m;
    bool after = false;
    int got = m.run([&] {
      int21(static_cast<uint16_t>(0x4C00 | status));
      after = true;
    });
    EXPECT_EQ(got, status);
    EXPECT_FALSE(after);
  }
}

}  // namespace
