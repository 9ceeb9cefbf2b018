// Ports and memory as a whole: unmapped ports, wild addresses, and the trace of port accesses.
#include <gtest/gtest.h>

#include "tests/machine/dos_calls.h"
#include "tests/machine/machine_fixture.h"
#include "tests/support/program_runner.h"

namespace {

using machine::inp;
using machine::outp;
using machine::peekb;
using machine::pokeb;
using machine_test::TestMachine;

TEST(Ports, UnmappedAndWriteOnlyPortsReadFFh) {
  TestMachine t;
  for (uint16_t port :
       {0x0000, 0x0001, 0x0060, 0x007C, 0x007E, 0x00A4, 0x00A8, 0x00FF, 0x0100, 0x1234, 0xFFFF}) {
    uint8_t value = 0;
    t.run([&] {
      outp(port, 0x5A);
      value = inp(port);
    });
    EXPECT_EQ(value, 0xFF) << std::hex << port;
  }
}

TEST(Memory, AddressesWrapAtTwentyBitsAndNoneCrashes) {
  TestMachine t;
  uint8_t wrapped = 0;
  t.run([&] {
    pokeb(0xFFFF, 0x0010, 0x77);  // linear 100000h wraps to 00000h
    wrapped = peekb(0x0000, 0x0000);
    machine::pokew(0x1000, 0xFFFF, 0xBEEF);  // the high byte wraps to offset 0000h
    // Every 1 KiB of the address space, read and written, through all the mapped devices.
    outp(0x7C, 0xC0);
    for (uint32_t seg = 0; seg < 0x10000; seg += 0x40) {
      for (uint16_t off : {0x0000, 0x0001, 0x7FFF, 0xFFFF}) {
        uint8_t v = peekb(static_cast<uint16_t>(seg), off);
        pokeb(static_cast<uint16_t>(seg), off, v);
      }
    }
    outp(0x7C, 0x00);
  });
  EXPECT_EQ(wrapped, 0x77);
  EXPECT_EQ(t.core().ram()[0x1FFFF], 0xEF);
  EXPECT_EQ(t.core().ram()[0x10000], 0xBE);
}

// The attribute plane keeps only the even byte of each word: an odd byte reads FFh and takes
// no write, so a word read gives FFh in its high byte; the code plane keeps both bytes.
TEST(Memory, TextAttributeWordsHoldOnlyTheirEvenByte) {
  TestMachine t;
  uint16_t attr = 0, code = 0;
  uint8_t odd = 0;
  t.run([&] {
    machine::pokew(0xA200, 0x0A, 0x12E5);
    machine::pokew(0xA000, 0x0A, 0xA204);
    attr = machine::peekw(0xA200, 0x0A);
    code = machine::peekw(0xA000, 0x0A);
    machine::far_read(0xA200, 0x0B, &odd, 1);
  });
  EXPECT_EQ(attr, 0xFFE5);
  EXPECT_EQ(code, 0xA204);
  EXPECT_EQ(odd, 0xFF);
  EXPECT_EQ(t.snap()->text_attr[5], 0xE5);
}

TEST(Memory, DevicesClaimExactlyTheirWindows) {
  struct Range {
    uint32_t first, last;
    bool device;  // the KCG window or a plane window, not plain memory
  };
  const Range ranges[] = {
      {0x00000, 0x9FFFF, false},  // conventional memory
      {0xA0000, 0xA3FFF, false},  // text VRAM (plain memory of the machine)
      {0xA4000, 0xA4FFF, true},   // KCG window
      {0xA5000, 0xA7FFF, false}, {0xA8000, 0xBFFFF, true},  // planes B, R, G
      {0xC0000, 0xDFFFF, false}, {0xE0000, 0xE7FFF, true},  // plane I
      {0xE8000, 0xFFFFF, false},                            // BIOS ROM
  };
  for (const Range& r : ranges) {
    for (uint32_t a : {r.first, r.first + 1, r.last - 1, r.last}) {
      EXPECT_EQ(machine::Hardware::maps(a), r.device) << std::hex << a;
    }
  }
}

TEST(Trace, PortAccessesAreTracedOneLineEach) {
  test_support::RunOptions options;
  options.trace = true;
  test_support::RunResult result = test_support::run_raw(
      [] {
        machine::current_core()->hardware().set_glyph_source(
            {[](uint8_t, uint8_t) -> const uint8_t* {
               static const uint8_t g[32] = {0x3F, 0x3F};
               return g;
             },
             [](uint8_t) -> const uint8_t* {
               static const uint8_t g[16] = {};
               return g;
             }});
        outp(0x7C, 0xC0);
        outp(0xA1, 0x22);
        outp(0xA3, 0x04);
        outp(0xA5, 0x20);
        inp(0xA9);
        inp(0x1234);
      },
      options);
  EXPECT_EQ(result.trace,
            "out 7C C0\n"
            "out A1 22\n"
            "out A3 04\n"
            "out A5 20\n"
            "in A9 -> 3F\n"
            "in 1234 -> FF\n");
}

// An interrupt request is one line: the registers given, the registers answered and the flags,
// then the text it takes in quotes. A request that ends the program (int 21h 4Ch, a wait for a
// key that the front end ends) still has its line, the last of the trace.
TEST(Trace, InterruptRequestsWithTheirAnswersAndTexts) {
  test_support::RunOptions options;
  options.trace = true;
  options.config.program_dir = ::testing::TempDir();
  test_support::RunResult result = test_support::run_raw(
      [] {
        dos_test::open_path("A:\\NO\"SUCH.def");
        dos_test::put_bytes("\x1B[>1h$");
        dos_test::int21(0x0900, 0, 0, 0);
        dos_test::int21(0x4C07, 0x1234);
      },
      options);
  EXPECT_EQ(result.status, 7);
  EXPECT_EQ(result.trace,
            "int 21 AX=3D00 BX=0000 CX=0000 DX=0000 DS=6000 ES=0000 -> AX=0002 BX=0000 CX=0000 "
            "DX=0000 ES=0000 CF=1 ZF=0 \"A:\\x5CNO\\x22SUCH.def\"\n"
            "int 21 AX=0900 BX=0000 CX=0000 DX=0000 DS=6000 ES=0000 -> AX=0924 BX=0000 CX=0000 "
            "DX=0000 ES=0000 CF=0 ZF=0 \"\\x1B[>1h\"\n"
            "int 21 AX=4C07 BX=1234 CX=0000 DX=0000 DS=6000 ES=0000 -> program ended\n");

  result = test_support::run_raw([] { machine_test::int18(0x0000); }, options);
  EXPECT_EQ(result.status, 3);
  EXPECT_EQ(result.trace,
            "int 18 AX=0000 BX=0000 CX=0000 DX=0000 DS=0000 ES=0000 -> program ended\n");
}

}  // namespace
