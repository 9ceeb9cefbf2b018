// Block moves and fills (far_read, far_write, far_fill_words, and MS-DOS's reads and writes of a
// file) against the same bytes moved one at a time on a second machine: every byte of memory,
// both graphics pages, what a read gives and whether the display changed come out the same,
// across every edge of the memory map, the offset's wrap and the end of the address space, with
// the GRCG off and on and the drawing page hidden.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "tests/machine/dos_calls.h"
#include "tests/machine/machine_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

using machine::outp;
using machine::peekb;
using machine::pokeb;
using machine::pokew;
using machine_test::TestMachine;

struct Transfer {
  uint16_t seg, off;
  size_t n;
  const char* what;
};

const Transfer kTransfers[] = {
    {0x6000, 0x0100, 0x258, "conventional memory"},
    {0x6000, 0xFF00, 0x300, "the offset wraps within its segment"},
    {0xFFFF, 0x0000, 0x40, "the linear address wraps at 20 bits"},
    {0x9000, 0xFF00, 0x200, "conventional memory into the text codes"},
    {0xA000, 0x1F00, 0x300, "text codes into attributes"},
    {0xA000, 0x3F01, 0x201, "attributes from an odd byte into the KCG window"},
    {0xA000, 0x4F00, 0x200, "the KCG window into plain memory"},
    {0xA000, 0x7F00, 0x200, "plain memory into plane B"},
    {0xA000, 0xFF00, 0x200, "plane B into plane R"},
    {0xB000, 0xFF00, 0x200, "plane G into plain memory"},
    {0xD000, 0xFF00, 0x200, "plain memory into plane I"},
    {0xE000, 0x7F00, 0x200, "plane I into the ROM"},
    {0xA000, 0x0001, 0x12001, "more than a segment: the offset wraps over the first bytes"},
};

struct Mode {
  uint8_t grcg;  // port 7Ch
  uint8_t draw_page, display_page;
  const char* what;
};

const Mode kModes[] = {
    {0x00, 0, 0, "GRCG off"},
    {0x00, 1, 0, "GRCG off, drawing on the hidden page"},
    {0x80, 0, 0, "GRCG tile write, every plane"},
    {0xC5, 0, 0, "GRCG read-modify-write, planes R and I"},
};

enum class Op { write, fill, read };

// A pattern that differs from byte to byte and from the one written over it.
uint8_t before(size_t i) {
  return static_cast<uint8_t>(i * 13 + 7);
}
uint8_t written(size_t i) {
  return static_cast<uint8_t>(i * 7 + 3);
}
constexpr uint16_t kFillWord = 0xA55A;

// What one machine ends with.
struct Outcome {
  std::vector<uint8_t> ram;
  std::unique_ptr<machine::DisplaySnapshot> display;
  std::vector<uint8_t> read;
  bool display_changed = false;
};

Outcome run_transfer(const Transfer& t, const Mode& mode, Op op, bool whole) {
  TestMachine m;
  Outcome out;
  uint64_t version = 0;
  m.run([&] {
    // The same memory on both machines, set byte by byte with the GRCG off on both pages.
    for (uint8_t page = 0; page < 2; ++page) {
      outp(0xA6, page);
      for (size_t i = 0; i < t.n + 0x20; ++i) {
        pokeb(t.seg, static_cast<uint16_t>(t.off - 0x10 + i), before(i + page));
      }
    }
    outp(0xA6, mode.draw_page);
    outp(0xA4, mode.display_page);
    outp(0x7C, mode.grcg);
    for (uint8_t tile : {0x0F, 0xF0, 0x3C, 0xC3}) outp(0x7E, tile);
    version = m.m.display_version();
    switch (op) {
      case Op::write: {
        std::vector<uint8_t> src(t.n);
        for (size_t i = 0; i < t.n; ++i) src[i] = written(i);
        if (whole) {
          machine::far_write(t.seg, t.off, src.data(), src.size());
        } else {
          for (size_t i = 0; i < t.n; ++i) pokeb(t.seg, static_cast<uint16_t>(t.off + i), src[i]);
        }
        break;
      }
      case Op::fill:
        if (whole) {
          machine::far_fill_words(t.seg, t.off, kFillWord, t.n / 2);
        } else {
          for (size_t i = 0; i < t.n / 2; ++i) {
            pokew(t.seg, static_cast<uint16_t>(t.off + 2 * i), kFillWord);
          }
        }
        break;
      case Op::read:
        out.read.resize(t.n);
        if (whole) {
          machine::far_read(t.seg, t.off, out.read.data(), t.n);
        } else {
          for (size_t i = 0; i < t.n; ++i)
            out.read[i] = peekb(t.seg, static_cast<uint16_t>(t.off + i));
        }
        break;
    }
    out.display_changed = m.m.display_version() != version;
    outp(0x7C, 0x00);
  });
  out.ram.assign(m.core().ram(), m.core().ram() + (1u << 20));
  out.display = m.snap();
  return out;
}

TEST(BlockTransfer, MovesAndFillsAsSingleAccessesInOrder) {
  for (const Transfer& t : kTransfers) {
    for (const Mode& mode : kModes) {
      for (Op op : {Op::write, Op::fill, Op::read}) {
        SCOPED_TRACE(std::string(t.what) + ", " + mode.what + ", " +
                     (op == Op::write  ? "far_write"
                      : op == Op::fill ? "far_fill_words"
                                       : "far_read"));
        const Outcome whole = run_transfer(t, mode, op, true);
        const Outcome single = run_transfer(t, mode, op, false);
        EXPECT_TRUE(whole.ram == single.ram);
        for (int page = 0; page < 2; ++page) {
          for (int n = 0; n < 4; ++n) {
            EXPECT_TRUE(whole.display->plane[page][n] == single.display->plane[page][n])
                << "page " << page << " plane " << n;
          }
        }
        EXPECT_EQ(whole.read, single.read);
        EXPECT_EQ(whole.display_changed, single.display_changed);
      }
    }
  }
}

TEST(BlockTransfer, ADisplayUnchangedByAWholeWriteStaysTheSameVersion) {
  TestMachine m;
  uint64_t before_write = 0, after_same = 0, after_new = 0;
  m.run([&] {
    machine::far_fill_words(0xA000, 0, 0x0020, 2000);
    machine::far_fill_words(0xA200, 0, 0x00E1, 2000);
    before_write = m.m.display_version();
    machine::far_fill_words(0xA000, 0, 0x0020, 2000);  // the same blanks again
    machine::far_fill_words(0xA200, 0, 0x00E1, 2000);
    after_same = m.m.display_version();
    pokeb(0xA200, 0x0F9E, 0xE5);  // one attribute, the last cell
    after_new = m.m.display_version();
  });
  EXPECT_EQ(after_same, before_write);
  EXPECT_NE(after_new, after_same);
}

// MS-DOS reads a file into memory and writes one from it as the program's single stores and
// loads would: here across the text codes, the attributes and the KCG window.
TEST(BlockTransfer, FileReadsAndWritesCrossTheMemoryMapAsSingleAccesses) {
  test_support::TempFolder dir;
  std::string content(0x2100, '\0');
  for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(written(i));
  std::ofstream(dir.path() / "in.bin", std::ios::binary) << content;
  constexpr uint16_t kSeg = 0xA000, kOff = 0x1F80;  // A1F80h-A407Fh
  machine::MachineConfig config;
  config.program_dir = dir.path().string();

  TestMachine by_dos(config);
  by_dos.run([&] {
    using dos_test::int21;
    machine::Regs o = dos_test::open_path("A:\\in.bin");
    ASSERT_FALSE(o.cf);
    machine::Regs r = int21(0x3F00, o.ax, 0x2100, kOff, kSeg);
    EXPECT_FALSE(r.cf);
    EXPECT_EQ(r.ax, 0x2100);
    int21(0x3E00, o.ax);
    dos_test::put_bytes("A:\\out.bin");
    machine::Regs c = int21(0x3C00);
    ASSERT_FALSE(c.cf);
    machine::Regs w = int21(0x4000, c.ax, 0x2100, kOff, kSeg);
    EXPECT_FALSE(w.cf);
    EXPECT_EQ(w.ax, 0x2100);
    int21(0x3E00, c.ax);
  });

  TestMachine by_byte(config);
  std::string read_back;
  by_byte.run([&] {
    for (size_t i = 0; i < content.size(); ++i) {
      pokeb(kSeg, static_cast<uint16_t>(kOff + i), static_cast<uint8_t>(content[i]));
    }
    for (size_t i = 0; i < content.size(); ++i) {
      read_back += static_cast<char>(peekb(kSeg, static_cast<uint16_t>(kOff + i)));
    }
  });
  EXPECT_EQ(0, std::memcmp(by_dos.core().ram() + 0xA0000, by_byte.core().ram() + 0xA0000, 0x8000));
  std::ifstream out(dir.path() / "out.bin", std::ios::binary);
  const std::string written_file((std::istreambuf_iterator<char>(out)), {});
  EXPECT_EQ(written_file, read_back);
}

}  // namespace
