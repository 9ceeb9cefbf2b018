// The start-up: argc and argv from the PSP and the environment, the program's block given back
// to MS-DOS, the transfer buffer and the IRET byte inside what stays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "crt/startup.h"
#include "machine/cpu.h"
#include "machine/machine.h"
#include "tests/support/program_runner.h"

namespace {

using test_support::run_program;

std::vector<std::string> arguments_of(const std::vector<std::string>& args,
                                      machine::MachineConfig config = {}) {
  std::vector<std::string> seen;
  test_support::RunOptions options;
  options.args = args;
  options.config = std::move(config);
  run_program(
      [&](int argc, char** argv) {
        for (int i = 0; i < argc; ++i) seen.emplace_back(argv[i]);
        if (argv[argc] != nullptr) seen.emplace_back("<argv not closed by a null>");
        return 0;
      },
      options);
  return seen;
}

TEST(Startup, ArgumentsFromTheCommandTail) {
  EXPECT_EQ(arguments_of({}), (std::vector<std::string>{"A:\\DREL.EXE"}));
  EXPECT_EQ(arguments_of({"-Fmybank.txt", "/q2", "/G"}),
            (std::vector<std::string>{"A:\\DREL.EXE", "-Fmybank.txt", "/q2", "/G"}));
  // Blanks and tabs separate; there is no quoting on MS-DOS.
  EXPECT_EQ(arguments_of({"\"a", "b\"", "c\td", "  e  "}),
            (std::vector<std::string>{"A:\\DREL.EXE", "\"a", "b\"", "c", "d", "e"}));
  // Shift-JIS bytes pass unchanged.
  EXPECT_EQ(arguments_of({"/F\x96\xE2.txt"}),
            (std::vector<std::string>{"A:\\DREL.EXE", "/F\x96\xE2.txt"}));
}

TEST(Startup, ProgramPathBehindTheEnvironment) {
  machine::MachineConfig config;
  config.program_name = "OTHER.EXE";
  config.environment = {"ZTDEF=C:\\DEF", "PATH=A:\\;C:\\BIN"};
  EXPECT_EQ(arguments_of({"x"}, config), (std::vector<std::string>{"A:\\OTHER.EXE", "x"}));
}

TEST(Startup, LongestCommandTailIsBounded) {
  // 64 one-letter words fill the 127 bytes of the tail; what MS-DOS cut off is gone.
  std::vector<std::string> words(100, "w");
  std::vector<std::string> seen = arguments_of(words);
  ASSERT_GE(seen.size(), 2u);
  EXPECT_LE(seen.size(), 65u);
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_EQ(seen[i], "w");
  std::vector<std::string> long_word = arguments_of({std::string(300, 'x')});
  ASSERT_EQ(long_word.size(), 2u);
  EXPECT_LE(long_word[1].size(), 127u);
}

TEST(Startup, ProgramBlockShrunkAroundTheRuntimesData) {
  struct Seen {
    uint16_t psp = 0;
    crt::FarBuffer transfer{}, iret{};
    uint8_t iret_byte = 0;
    bool allocated = false;
    uint16_t block = 0;
  } seen;
  run_program([&](int, char**) {
    machine::Regs r;
    r.ax = 0x6200;
    machine::int86(0x21, r);
    seen.psp = r.bx;
    seen.transfer = crt::transfer_buffer();
    seen.iret = crt::iret_routine();
    seen.iret_byte = machine::peekb(seen.iret.seg, seen.iret.off);
    // With the program's block shrunk, a large block is there to be had.
    r = {};
    r.ax = 0x4800;
    r.bx = 0x8000;  // 512 KiB
    machine::int86(0x21, r);
    seen.allocated = !r.cf;
    seen.block = r.ax;
    return 0;
  });
  auto linear = [](uint16_t seg, uint32_t off) { return seg * 16u + off; };
  const uint32_t block_start = linear(seen.psp, 0x100);
  const uint32_t block_end = linear(seen.psp, 0) + 0x10100;  // the PSP and 64 KiB
  ASSERT_NE(seen.psp, 0);
  EXPECT_EQ(seen.iret_byte, 0xCF);
  EXPECT_GE(linear(seen.iret.seg, seen.iret.off), block_start);
  EXPECT_LT(linear(seen.iret.seg, seen.iret.off), block_end);
  EXPECT_GE(seen.transfer.size, 512);
  EXPECT_GE(linear(seen.transfer.seg, seen.transfer.off), block_start);
  EXPECT_LE(linear(seen.transfer.seg, seen.transfer.off) + seen.transfer.size, block_end);
  // The transfer buffer does not overlap the IRET byte.
  EXPECT_TRUE(linear(seen.iret.seg, seen.iret.off) < linear(seen.transfer.seg, seen.transfer.off) ||
              linear(seen.iret.seg, seen.iret.off) >=
                  linear(seen.transfer.seg, seen.transfer.off) + seen.transfer.size);
  EXPECT_TRUE(seen.allocated);
  EXPECT_GE(linear(seen.block, 0), block_end);
}

}  // namespace
