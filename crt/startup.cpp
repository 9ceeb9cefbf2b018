// The program's start-up. MS-DOS hands an .EXE all free memory; start() gives back all but what
// the program occupies, so that int 21h 48h can find memory later. The block that stays, from
// the PSP on:
//
//   PSP:0000  the program segment prefix (256 bytes)
//   PSP+10h   the code segment; its first byte is the do-nothing interrupt routine (IRET)
//   PSP+110h  the data segment, 60 KiB: the transfer buffer at 0100h, the stack at its top
//
// The command tail at PSP:80h becomes argv[1...]; argv[0] is the program's full path, which
// MS-DOS 3.0 and later put behind the environment block.
#include "crt/startup.h"

#include <cstddef>
#include <cstring>

#include "crt/rand_state.h"
#include "crt/stdlib.h"
#include "crt/streams.h"
#include "machine/cpu.h"

namespace crt {

namespace {

constexpr uint16_t kCodeParagraph = 0x10;      // behind the PSP
constexpr uint16_t kDataParagraph = 0x110;     // behind 4 KiB of code
constexpr uint16_t kBlockParagraphs = 0x1010;  // PSP and 64 KiB
constexpr uint16_t kTransferOffset = 0x0100;
constexpr uint16_t kTransferSize = 0x2000;
constexpr uint8_t kIret = 0xCF;

constexpr size_t kTailLength = 127;               // 80h: length byte, then text up to FFh
constexpr size_t kMaxArgs = kTailLength / 2 + 3;  // program path, 64 words, the closing null
constexpr size_t kPathSize = 260;
constexpr uint16_t kEnvironmentLimit = 0x8000;  // MS-DOS keeps the environment under 32 KiB

FarBuffer g_transfer{};
FarBuffer g_iret{};
char g_program_path[kPathSize];
char g_tail[kTailLength + 1];
char* g_argv[kMaxArgs];

bool dos_call(machine::Regs& r) {
  r.cf = false;
  machine::int86(0x21, r);
  return !r.cf;
}

// The PSP's segment: int 21h 62h, or 51h, which MS-DOS 2 already had. 0 when neither answers.
uint16_t find_psp() {
  machine::Regs r;
  r.ax = 0x6200;
  if (dos_call(r)) return r.bx;
  r = {};
  r.ax = 0x5100;
  if (dos_call(r)) return r.bx;
  return 0;
}

// The program's full path behind the environment strings: NAME=value strings, an empty string,
// a count word, the path. An empty string when there is none.
void read_program_path(uint16_t environment) {
  g_program_path[0] = '\0';
  if (environment == 0) return;
  uint16_t p = 0;
  while (p < kEnvironmentLimit && machine::peekb(environment, p) != 0) {
    while (p < kEnvironmentLimit && machine::peekb(environment, p) != 0) ++p;
    ++p;  // behind the string's terminating zero
  }
  if (p >= kEnvironmentLimit) return;
  p = static_cast<uint16_t>(p + 3);  // the empty string and the count word
  size_t n = 0;
  for (; n + 1 < kPathSize; ++n) {
    char c = static_cast<char>(machine::peekb(environment, static_cast<uint16_t>(p + n)));
    if (c == '\0') break;
    g_program_path[n] = c;
  }
  g_program_path[n] = '\0';
}

// Splits the command tail at blanks and tabs; MS-DOS has no quoting.
int split_tail(uint16_t psp) {
  size_t length = machine::peekb(psp, 0x80);
  if (length > kTailLength) length = kTailLength;
  size_t n = 0;
  for (; n < length; ++n) {
    char c = static_cast<char>(machine::peekb(psp, static_cast<uint16_t>(0x81 + n)));
    if (c == '\r') break;
    g_tail[n] = c;
  }
  g_tail[n] = '\0';
  int argc = 0;
  g_argv[argc++] = g_program_path;
  char* p = g_tail;
  while (*p) {
    while (*p == ' ' || *p == '\t') *p++ = '\0';
    if (*p == '\0') break;
    if (static_cast<size_t>(argc) + 1 < kMaxArgs) g_argv[argc++] = p;
    while (*p && *p != ' ' && *p != '\t') ++p;
  }
  g_argv[argc] = nullptr;
  return argc;
}

}  // namespace

FarBuffer transfer_buffer() {
  return g_transfer;
}

FarBuffer iret_routine() {
  return g_iret;
}

void start(ProgramMain main) {
  g_transfer = {};
  g_iret = {};
  std::memset(g_program_path, 0, sizeof g_program_path);
  std::memset(g_tail, 0, sizeof g_tail);
  std::memset(g_argv, 0, sizeof g_argv);
  reset_rand();
  streams::reset();

  int argc = 0;
  uint16_t psp = find_psp();
  if (psp != 0) {
    machine::Regs r;
    r.ax = 0x4A00;
    r.es = psp;
    r.bx = kBlockParagraphs;
    // Should MS-DOS refuse, the block stays as large as it was, which still holds all of this.
    dos_call(r);
    auto code = static_cast<uint16_t>(psp + kCodeParagraph);
    auto data = static_cast<uint16_t>(psp + kDataParagraph);
    machine::pokeb(code, 0, kIret);
    g_iret = {code, 0, 1};
    g_transfer = {data, kTransferOffset, kTransferSize};
    read_program_path(machine::peekw(psp, 0x2C));
    argc = split_tail(psp);
  } else {
    // No MS-DOS to ask: no arguments, and no buffer for file and console calls.
    g_argv[argc++] = g_program_path;
    g_argv[argc] = nullptr;
  }
  exit(main(argc, g_argv));
}

}  // namespace crt
