// The MS-DOS memory arena: the program's block, allocate, free, resize and their errors.
#include <gtest/gtest.h>

#include "machine/machine.h"
#include "tests/machine/dos_calls.h"

namespace {

using dos_test::int21;
using machine::Regs;

struct Mcb {
  char signature;
  uint16_t owner;
  uint16_t size;
};

Mcb mcb_of(uint16_t block) {
  uint16_t m = static_cast<uint16_t>(block - 1);
  return {static_cast<char>(machine::peekb(m, 0)), machine::peekw(m, 1), machine::peekw(m, 3)};
}

// The C runtime's first step: the program's block cut down to its own paragraphs.
uint16_t shrink_program(uint16_t paragraphs) {
  uint16_t psp = int21(0x6200).bx;
  Regs r = int21(0x4A00, paragraphs, 0, 0, 0, psp);
  EXPECT_FALSE(r.cf);
  return psp;
}

TEST(DosMemory, TheProgramHoldsAllMemoryUntilItShrinksItsBlock) {
  machine::Machine m;
  m.run([] {
    uint16_t psp = int21(0x6200).bx;
    Mcb own = mcb_of(psp);
    EXPECT_EQ(own.signature, 'Z');
    EXPECT_EQ(own.owner, psp);
    EXPECT_EQ(psp + own.size, 0xA000);
    EXPECT_EQ(machine::peekw(psp, 2), 0xA000);
    // The environment block before it belongs to the program too.
    uint16_t env = machine::peekw(psp, 0x2C);
    EXPECT_EQ(mcb_of(env).signature, 'M');
    EXPECT_EQ(mcb_of(env).owner, psp);
    EXPECT_EQ(env + mcb_of(env).size, psp - 1);

    Regs none = int21(0x4800, 1);
    EXPECT_TRUE(none.cf);
    EXPECT_EQ(none.ax, 8);
    EXPECT_EQ(none.bx, 0);

    shrink_program(0x1000);
    Regs query = int21(0x4800, 0xFFFF);
    EXPECT_TRUE(query.cf);
    EXPECT_EQ(query.ax, 8);
    EXPECT_EQ(query.bx, 0xA000 - psp - 0x1000 - 1);
  });
}

TEST(DosMemory, AllocateFreeAndResize) {
  machine::Machine m;
  m.run([] {
    uint16_t psp = shrink_program(0x1000);
    uint16_t first_free = static_cast<uint16_t>(psp + 0x1000 + 1);
    uint16_t total = static_cast<uint16_t>(0xA000 - first_free);

    // 30720 bytes as the framework asks for them: 1921 paragraphs.
    Regs a = int21(0x4800, 1921);
    ASSERT_FALSE(a.cf);
    EXPECT_EQ(a.ax, first_free);
    EXPECT_EQ(mcb_of(a.ax).owner, psp);
    EXPECT_EQ(mcb_of(a.ax).size, 1921);
    Regs b = int21(0x4800, 1921);
    ASSERT_FALSE(b.cf);
    EXPECT_EQ(b.ax, a.ax + 1921 + 1);
    EXPECT_EQ(int21(0x4800, 0xFFFF).bx, total - 2 * 1922);

    // A freed block is used again first (first fit), and freed neighbours merge.
    EXPECT_FALSE(int21(0x4900, 0, 0, 0, 0, a.ax).cf);
    Regs c = int21(0x4800, 100);
    EXPECT_EQ(c.ax, a.ax);
    EXPECT_FALSE(int21(0x4900, 0, 0, 0, 0, c.ax).cf);
    EXPECT_FALSE(int21(0x4900, 0, 0, 0, 0, b.ax).cf);
    EXPECT_EQ(int21(0x4800, 0xFFFF).bx, total);

    // Resize: grow into the free memory behind, shrink, and fail with the most it can get.
    Regs d = int21(0x4800, 16);
    EXPECT_FALSE(int21(0x4A00, 1000, 0, 0, 0, d.ax).cf);
    EXPECT_EQ(mcb_of(d.ax).size, 1000);
    EXPECT_FALSE(int21(0x4A00, 10, 0, 0, 0, d.ax).cf);
    EXPECT_EQ(mcb_of(d.ax).size, 10);
    Regs big = int21(0x4A00, 0xFFFF, 0, 0, 0, d.ax);
    EXPECT_TRUE(big.cf);
    EXPECT_EQ(big.ax, 8);
    EXPECT_EQ(big.bx, total);
    EXPECT_EQ(mcb_of(d.ax).size, total);  // the free blocks behind it were merged, not taken
    EXPECT_EQ(mcb_of(d.ax).owner, psp);
  });
}

TEST(DosMemory, ErrorsOfFreeAndResize) {
  machine::Machine m;
  m.run([] {
    uint16_t psp = shrink_program(0x1000);
    Regs a = int21(0x4800, 32);
    struct Case {
      const char* what;
      uint8_t function;
      uint16_t segment;
      uint16_t error;
    } cases[] = {
        {"free: not a block", 0x49, static_cast<uint16_t>(a.ax + 1), 9},
        {"free: inside the program", 0x49, static_cast<uint16_t>(psp + 0x10), 9},
        {"free: segment 0", 0x49, 0, 9},
        {"resize: not a block", 0x4A, static_cast<uint16_t>(a.ax + 3), 9},
        {"resize: video memory", 0x4A, 0xA000, 9},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      Regs r = int21(static_cast<uint16_t>(c.function << 8), 4, 0, 0, 0, c.segment);
      EXPECT_TRUE(r.cf);
      EXPECT_EQ(r.ax, c.error);
    }
    // A trashed chain answers 7.
    machine::pokeb(static_cast<uint16_t>(a.ax - 1), 0, 'X');
    Regs r = int21(0x4800, 1);
    EXPECT_TRUE(r.cf);
    EXPECT_EQ(r.ax, 7);
    Regs f = int21(0x4900, 0, 0, 0, 0, static_cast<uint16_t>(a.ax + 40));
    EXPECT_TRUE(f.cf);
    EXPECT_EQ(f.ax, 7);
  });
}

TEST(DosMemory, TheAllowanceLimitsHowManyBlocksAreGiven) {
  for (int allowed : {0, 1, 2}) {
    SCOPED_TRACE(allowed);
    machine::MachineConfig config;
    config.block_allocations_allowed = allowed;
    machine::Machine m(config);
    m.run([&] {
      shrink_program(0x1000);
      for (int i = 0; i < 3; ++i) {
        Regs r = int21(0x4800, 1921);
        EXPECT_EQ(r.cf, i >= allowed);
        if (r.cf) {
          EXPECT_EQ(r.ax, 8);
        }
      }
    });
  }
}

}  // namespace
