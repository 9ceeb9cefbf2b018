/*
 * Runs the program's MS-DOS services on an emulated machine and checks them from two sides: what
 * they return or leave in memory, and which interrupts they issue, with which registers. Each test
 * passes a lambda as the program and carries results out through captured variables, since the
 * checks mostly come after the run. Numbered marks split the trace into sections, so that calls
 * made while preparing a test are not counted. The file tests also need real files in a host
 * directory, which serves as the machine's current directory.
 */
#include "pc98/system/dos_services.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <unistd.h>

#include "crt/startup.h"
#include "machine/cpu.h"
#include "machine/machine.h"
#include "tests/pc98/trace_reading.h"
#include "tests/support/program_runner.h"

namespace {

using pc98_test::condensed;
using pc98_test::trace_lines;
using test_support::run_program;
using test_support::RunOptions;
using test_support::RunResult;

// ---- the environment ----

struct EnvCase {
  const char* name;
  std::vector<std::string> environment;
  const char* lookup;
  // No value stands for a null pointer from the lookup, which differs from an empty string:
  // "ZTDEF=" is found and has the value "".
  std::optional<std::string> value;
};

// GoogleTest finds this by argument-dependent lookup and shows the case's name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const EnvCase& c, std::ostream* os) {
  *os << c.name;
}

class EnvValue : public testing::TestWithParam<EnvCase> {};

TEST_P(EnvValue, FindsTheVariableByItsWholeName) {
  const EnvCase& c = GetParam();
  std::optional<std::string> got;
  bool same_buffer = false;
  RunOptions options;
  options.config.environment = c.environment;
  run_program(
      [&](int, char**) {
        char* v = get_env_value(c.lookup);
        // Copied while the program runs and before the second lookup, which uses the same buffer
        // again.
        if (v) got = std::string(v);
        char* again = get_env_value(c.lookup);
        // For a variable that is not found both pointers are null, so this is true in those cases
        // as well.
        same_buffer = v == again;
        return 0;
      },
      options);
  EXPECT_EQ(got, c.value);
  EXPECT_TRUE(same_buffer);
}

const std::string kLong300(300, 'v');

// Blanks and tabs on both sides of the equals sign are dropped, but those inside and at the end of
// the value stay: "ZTDEF = C:\CFG x " gives "C:\CFG x ". A longer name, a name that only ends in
// the wanted one, other case and a string without an equals sign do not match, and the search goes
// on behind them. Of 300 characters 259 come back, and a value of kEnvValueSize - 1 comes back
// whole, with the last byte left for the zero. The lambda at the end makes the case name part of
// the test name, so names must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, EnvValue,
    testing::Values(
        EnvCase{"plain", {"PATH=A:\\", "ZTDEF=C:\\CFG"}, "ZTDEF", "C:\\CFG"},
        EnvCase{"first_string", {"ZTDEF=A:\\", "PATH=B:\\"}, "ZTDEF", "A:\\"},
        EnvCase{"empty_value", {"ZTDEF="}, "ZTDEF", ""},
        EnvCase{"blanks_around_equals", {"ZTDEF = C:\\CFG x "}, "ZTDEF", "C:\\CFG x "},
        EnvCase{"tabs_around_equals", {"ZTDEF\t=\t\tV"}, "ZTDEF", "V"},
        EnvCase{"longer_name_before", {"ZTDEFAULT=X", "ZTDEF=Y"}, "ZTDEF", "Y"},
        EnvCase{"longer_name_only", {"ZTDEFAULT=X"}, "ZTDEF", std::nullopt},
        EnvCase{"longer_name_with_blank", {"ZTDEF X=1", "ZTDEF=2"}, "ZTDEF", "2"},
        EnvCase{"name_inside_another", {"XZTDEF=1", "ZTDEF=2"}, "ZTDEF", "2"},
        EnvCase{"other_case", {"ztdef=Y"}, "ZTDEF", std::nullopt},
        EnvCase{"string_without_equals", {"ZTDEF", "ZTDEF=Z"}, "ZTDEF", "Z"},
        EnvCase{"missing", {"PATH=A:\\"}, "ZTDEF", std::nullopt},
        EnvCase{"no_strings", {}, "ZTDEF", std::nullopt},
        EnvCase{"value_cut_to_259", {"ZTDEF=" + kLong300}, "ZTDEF", std::string(259, 'v')},
        EnvCase{
            "value_259_fits", {"ZTDEF=" + std::string(259, 'w')}, "ZTDEF", std::string(259, 'w')},
        EnvCase{"value_fills_the_buffer",
                {"ZTDEF=" + std::string(kEnvValueSize - 1, 'u')},
                "ZTDEF",
                std::string(kEnvValueSize - 1, 'u')}),
    [](const testing::TestParamInfo<EnvCase>& info) { return std::string(info.param.name); });

struct PathCase {
  const char* name;
  std::vector<std::string> environment;
  std::string program_name;
  std::string path;
};

void PrintTo(const PathCase& c, std::ostream* os) {
  *os << c.name;
}

class ProgramPath : public testing::TestWithParam<PathCase> {};

TEST_P(ProgramPath, TakesThePathBehindTheStrings) {
  const PathCase& c = GetParam();
  std::string got;
  RunOptions options;
  options.config.environment = c.environment;
  options.config.program_name = c.program_name;
  options.trace = true;
  auto result = run_program(
      [&](int, char**) {
        // The mark keeps the calls of the program's start out of the comparison below, which
        // allows a single one: 5100h, asking for the PSP. The path is then found by reading memory
        // alone.
        pc98_test::mark(1);
        got = program_path();
        return 0;
      },
      options);
  EXPECT_EQ(got, c.path);
  EXPECT_EQ(condensed(pc98_test::after_mark(trace_lines(result.trace), 1)),
            std::vector<std::string>{"int 21 5100"});
}

// The last case has 3 characters of "A:\" and 74 of file name, 77 in all. The cut at 63 leaves the
// first 60 of the name, so the extension is lost.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProgramPath,
    testing::Values(PathCase{"after_strings", {"PATH=A:\\", "ZTDEF="}, "DREL.EXE", "A:\\DREL.EXE"},
                    PathCase{"no_strings", {}, "DREL.EXE", "A:\\DREL.EXE"},
                    PathCase{"cut_to_63",
                             {"A=B"},
                             std::string(70, 'P') + ".EXE",
                             "A:\\" + std::string(60, 'P')}),
    [](const testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });

// ---- the break keys ----

TEST(BreakKeys, HookTakesBothVectorsOnceAndUnhookGivesThemBack) {
  uint32_t vec23_before = 0, vec06_before = 0, vec23_hooked = 0, vec06_hooked = 0;
  uint32_t vec23_after = 0, vec06_after = 0;
  crt::FarBuffer handler{};
  // Reads vector n straight from the table at segment 0, without an interrupt that would show up
  // in the trace. The offset word is at 4 * n and the segment word behind it: for 23h these are
  // 8Ch and 8Eh. The result has the segment in the upper half.
  auto vector = [](int n) {
    return static_cast<uint32_t>(machine::peekw(0, static_cast<uint16_t>(4 * n + 2))) << 16 |
           machine::peekw(0, static_cast<uint16_t>(4 * n));
  };
  auto result = run_program(
      [&](int, char**) {
        // Fetched before the first mark, so that anything it does stays out of the sections
        // compared below.
        handler = crt::iret_routine();
        vec23_before = vector(0x23);
        vec06_before = vector(0x06);
        // Each section runs from its mark to the next: 1 the first hook, 2 the repeated hook, 3
        // the unhook, 4 the repeated unhook, 5 a complete second round.
        pc98_test::mark(1);
        hook_break_keys();
        pc98_test::mark(2);
        hook_break_keys();
        pc98_test::mark(3);
        vec23_hooked = vector(0x23);
        vec06_hooked = vector(0x06);
        unhook_break_keys();
        pc98_test::mark(4);
        unhook_break_keys();
        pc98_test::mark(5);
        vec23_after = vector(0x23);
        vec06_after = vector(0x06);
        hook_break_keys();  // once more after an unhook: taken over again
        unhook_break_keys();
        pc98_test::mark(6);
        return 0;
      },
      pc98_test::traced());
  auto lines = trace_lines(result.trace);
  auto hook = pc98_test::after_mark(lines, 1);
  // The order matters: both old vectors are read before either is replaced, otherwise there would
  // be nothing to give back. The first call, with DL = 0, switches the break check off.
  ASSERT_EQ(condensed(hook), (std::vector<std::string>{"int 21 3301", "int 21 3523", "int 21 3506",
                                                       "int 21 2523", "int 21 2506"}));
  EXPECT_EQ(pc98_test::reg_before(hook[0], "DX") & 0xFF, 0x00);
  // Entries 3 and 4 are the two calls that set a vector; they pass the new address in DS:DX.
  for (int i : {3, 4}) {
    EXPECT_EQ(pc98_test::reg_before(hook[i], "DS"), handler.seg);
    EXPECT_EQ(pc98_test::reg_before(hook[i], "DX"), handler.off);
  }
  EXPECT_TRUE(pc98_test::after_mark(lines, 2).empty()) << "a second hook does nothing";
  auto unhook = pc98_test::after_mark(lines, 3);
  // Two calls only: the vectors go back, while the break check is not set again.
  ASSERT_EQ(condensed(unhook), (std::vector<std::string>{"int 21 2523", "int 21 2506"}));
  EXPECT_EQ(pc98_test::reg_before(unhook[0], "DS"), vec23_before >> 16);
  EXPECT_EQ(pc98_test::reg_before(unhook[0], "DX"), vec23_before & 0xFFFF);
  EXPECT_EQ(pc98_test::reg_before(unhook[1], "DS"), vec06_before >> 16);
  EXPECT_EQ(pc98_test::reg_before(unhook[1], "DX"), vec06_before & 0xFFFF);
  EXPECT_TRUE(pc98_test::after_mark(lines, 4).empty()) << "a second unhook does nothing";
  // Five calls for the hook and two for the unhook. Fewer would mean that the first unhook had not
  // cleared the way for another hook.
  EXPECT_EQ(pc98_test::after_mark(lines, 5).size(), 7u);
  uint32_t iret = static_cast<uint32_t>(handler.seg) << 16 | handler.off;
  EXPECT_EQ(vec23_hooked, iret);
  EXPECT_EQ(vec06_hooked, iret);
  EXPECT_EQ(vec23_after, vec23_before);
  EXPECT_EQ(vec06_after, vec06_before);
}

// Without a hook there are no saved vectors, so writing any back would destroy the ones MS-DOS set
// up.
TEST(BreakKeys, UnhookWithoutHookDoesNothing) {
  auto result = run_program(
      [&](int, char**) {
        pc98_test::mark(1);
        unhook_break_keys();
        pc98_test::mark(2);
        return 0;
      },
      pc98_test::traced());
  EXPECT_TRUE(pc98_test::after_mark(trace_lines(result.trace), 1).empty());
}

// ---- memory blocks ----

TEST(MemoryBlocks, AllocAsksOneParagraphMoreAndFreeReportsTheAnswer) {
  struct Case {
    uint16_t size, paragraphs;
  };
  // The request is size / 16 + 1 paragraphs: 15 gives 1, 16 gives 2, 65535 gives 4096. There is
  // thus at least one byte beyond the size, which load_file needs for its zero when a file fills
  // the maximum.
  const Case cases[] = {{0, 1}, {15, 1}, {16, 2}, {30720, 1921}, {65535, 4096}};
  for (const Case& c : cases) {
    uint16_t seg = 0;
    // Neither start value is a possible expected answer, so a call that was not made cannot pass.
    int16_t freed = -1, refused = -1;
    auto result = run_program(
        [&](int, char**) {
          pc98_test::mark(1);
          seg = alloc_block(c.size);
          pc98_test::mark(2);
          // A segment that is no block: the paragraph before it is no memory control block.
          machine::far_fill_words(seg, 0, 0, 8);
          // The paragraph before seg + 1 is the block's own first one, just cleared. Those 16
          // bytes exist even for size 0, which gets one paragraph.
          refused = free_block(static_cast<uint16_t>(seg + 1));
          freed = free_block(seg);
          return 0;
        },
        pc98_test::traced());
    auto alloc = pc98_test::after_mark(trace_lines(result.trace), 1);
    ASSERT_EQ(condensed(alloc), std::vector<std::string>{"int 21 4800"});
    EXPECT_EQ(pc98_test::reg_before(alloc[0], "BX"), c.paragraphs) << c.size;
    EXPECT_NE(seg, 0) << c.size;
    EXPECT_EQ(freed, 1);
    EXPECT_EQ(refused, 0) << "not a block";
    auto frees = pc98_test::after_mark(trace_lines(result.trace), 2);
    ASSERT_EQ(frees.size(), 2u);
    // The first free was the refused one, so the block's own segment is in the second.
    EXPECT_EQ(pc98_test::reg_before(frees[1], "ES"), seg);
  }
}

TEST(MemoryBlocks, NoMemoryGivesZero) {
  RunOptions options;
  options.config.block_allocations_allowed = 0;
  // Starts at 1, so that the zero checked below must come from alloc_block.
  uint16_t seg = 1;
  run_program(
      [&](int, char**) {
        seg = alloc_block(30720);
        return 0;
      },
      options);
  EXPECT_EQ(seg, 0);
}

// ---- loading a file ----

// A path as the trace shows it: a backslash written as \x5C.
std::string traced(const std::string& path) {
  std::string out;
  for (char ch : path) out += ch == '\\' ? std::string("\\x5C") : std::string(1, ch);
  return out;
}

// Gives each test a directory of its own with files around the limit of 30720 bytes: well below,
// well above, exactly on it, and empty.
class LoadFile : public testing::Test {
 protected:
  void SetUp() override {
    // The process number and the test's name keep tests that run at the same time from removing
    // each other's files.
    dir_ = std::filesystem::temp_directory_path() /
           ("drel_pc98_load_" + std::to_string(::getpid()) + "_" +
            testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
    write("F100.TXT", 100);
    write("F40K.TXT", 40000);
    write("EXACT.TXT", 30720);
    write("EMPTY.TXT", 0);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  void write(const std::string& name, size_t size) {
    std::ofstream out(dir_ / name, std::ios::binary);
    for (size_t i = 0; i < size; ++i) out.put(static_cast<char>(byte_at(i)));
  }
  // Runs from 'A' to 'W' and starts again at byte 23. It never yields zero, so the zero behind the
  // data cannot be mistaken for file content.
  static uint8_t byte_at(size_t i) { return static_cast<uint8_t>('A' + i % 23); }

  std::filesystem::path dir_;
};

TEST_F(LoadFile, ReadsAtMostTheMaximumAndEndsTheTextWithZero) {
  struct Case {
    const char* path;
    uint16_t maximum;
    uint16_t result;
    bool opens;
  };
  // Lower-case "f100.txt" must open the same file, and its maximum of 50 cuts the text short. The
  // last two cases fail to open, for want of the file and of the directory.
  const Case cases[] = {{"F100.TXT", 30720, 100, true},      {"F40K.TXT", 30720, 30720, true},
                        {"EXACT.TXT", 30720, 30720, true},   {"f100.txt", 50, 50, true},
                        {"EMPTY.TXT", 30720, 0, true},       {"NONE.TXT", 30720, 0, false},
                        {"NODIR\\F100.TXT", 30720, 0, false}};
  for (const Case& c : cases) {
    // No case expects FFFFh, so a result left unset is noticed.
    uint16_t seg = 0, got = 0xFFFF;
    RunOptions options;
    options.config.current_dir = dir_.string();
    options.trace = true;
    std::vector<uint8_t> block;
    auto result = run_program(
        [&](int, char**) {
          seg = alloc_block(c.maximum);
          // The pattern covers the maximum and at least one byte more, rounded up to whole words:
          // for 50 it is 26 words, 52 bytes, within the 64 bytes that alloc_block asks for.
          machine::far_fill_words(seg, 0, 0x5555, c.maximum / 2 + 1);
          pc98_test::mark(1);
          got = load_file(c.path, c.maximum, seg);
          pc98_test::mark(2);
          // One byte more than the maximum, to include the place of the zero when the file fills
          // the block.
          block.resize(static_cast<size_t>(c.maximum) + 1);
          machine::far_read(seg, 0, block.data(), block.size());
          return 0;
        },
        options);
    EXPECT_EQ(got, c.result) << c.path;
    ASSERT_NE(seg, 0);
    for (size_t i = 0; i < c.result; ++i) {
      ASSERT_EQ(block[i], byte_at(i)) << c.path << " byte " << i;
    }
    // The zero behind the data read, also for an empty file; nothing without a file.
    EXPECT_EQ(block[c.result], c.opens ? 0 : 0x55) << c.path;
    // When the data reaches the maximum, the zero is the last byte copied out and there is nothing
    // behind it to compare.
    if (c.result + 1u < block.size()) {
      EXPECT_EQ(block[c.result + 1u], 0x55) << c.path;
    }

    auto lines = pc98_test::after_mark(trace_lines(result.trace), 1);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(condensed(lines[0]), "int 21 3D00");
    EXPECT_EQ(pc98_test::text_argument(lines[0]), traced(c.path));
    // MS-DOS reports a failed open by setting the carry flag.
    EXPECT_EQ(pc98_test::flag_after(lines[0], "CF"), !c.opens) << c.path;
    if (!c.opens) {
      EXPECT_EQ(lines.size(), 1u) << "nothing more after a failed open";
      continue;
    }
    // The open returns the handle in AX; the read and the close must both pass that same number in
    // BX.
    uint16_t handle = pc98_test::reg_after(lines[0], "AX");
    // One read is enough for each file, because it asks for the full maximum, and the close
    // follows even when the file is empty.
    ASSERT_EQ(condensed(lines),
              (std::vector<std::string>{"int 21 3D00", "int 21 3F00", "int 21 3E00"}));
    EXPECT_EQ(pc98_test::reg_before(lines[1], "BX"), handle);
    EXPECT_EQ(pc98_test::reg_before(lines[1], "CX"), c.maximum);
    EXPECT_EQ(pc98_test::reg_before(lines[1], "DS"), seg);
    EXPECT_EQ(pc98_test::reg_before(lines[1], "DX"), 0);
    EXPECT_EQ(pc98_test::reg_before(lines[2], "BX"), handle);
    EXPECT_FALSE(pc98_test::flag_after(lines[2], "CF")) << "the handle is closed";
  }
}

// MS-DOS hands out the lowest free handle. If a load kept its handle, the last open would get a
// higher number than the first, or fail once the program's 20 handle entries were used up. The
// empty file is included because its read returns 0 bytes and must still lead to the close.
TEST_F(LoadFile, LeavesNoHandleOpen) {
  RunOptions options;
  options.config.current_dir = dir_.string();
  options.trace = true;
  auto result = run_program(
      [&](int, char**) {
        uint16_t seg = alloc_block(30720);
        for (int i = 0; i < 30; ++i) {
          load_file("F100.TXT", 30720, seg);
          load_file("EMPTY.TXT", 30720, seg);
        }
        pc98_test::mark(1);
        EXPECT_EQ(load_file("F100.TXT", 30720, seg), 100);
        return 0;
      },
      options);
  auto opens = pc98_test::only(trace_lines(result.trace), "int 21 AX=3D00");
  // 30 rounds of two loads, and the one after the mark.
  ASSERT_EQ(opens.size(), 61u);
  EXPECT_EQ(pc98_test::reg_after(opens.front(), "AX"), pc98_test::reg_after(opens.back(), "AX"));
}

// ---- the keyboard buffer ----

TEST(FlushKeyboard, TakesKeysUntilNoneComes) {
  int waiting = -1;
  auto result = run_program(
      [&](int, char**) {
        machine::Machine* m = machine::current_machine();
        // Each word holds the scan code in the high byte and the character in the low one: 1E61h
        // is 'a'.
        for (uint16_t key : {0x1E61, 0x1F73, 0x1C0D}) m->push_key(key);
        pc98_test::mark(1);
        flush_keyboard();
        pc98_test::mark(2);
        waiting = m->keys_waiting();
        return 0;
      },
      pc98_test::traced());
  EXPECT_EQ(waiting, 0);
  auto lines = pc98_test::after_mark(trace_lines(result.trace), 1);
  ASSERT_FALSE(lines.empty());
  // Function 0Ch empties the buffer and then runs function 06h, which with DL = FFh asks for a key
  // without waiting. The zero flag set means that there was none, so it must be clear on every
  // call but the last. How many calls are needed is left open.
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(condensed(lines[i]), "int 21 0C06");
    EXPECT_EQ(pc98_test::reg_before(lines[i], "DX") & 0xFF, 0xFF);
    EXPECT_EQ(pc98_test::flag_after(lines[i], "ZF"), i + 1 == lines.size()) << lines[i];
  }
}

}  // namespace
