// Streams over MS-DOS handles, run inside the machine: text and binary mode, positioning,
// writing, the stream limit, and printf onto the console.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "crt/stdio.h"
#include "machine/machine.h"
#include "tests/support/program_runner.h"
#include "tests/support/temp_folder.h"

namespace {

using test_support::run_program;
using test_support::TempFolder;

// Every line that fgets gives with a buffer of `size`, until it returns null.
std::vector<std::string> all_lines(crt::FILE* f, int size) {
  std::vector<std::string> lines;
  char buffer[2048];
  while (crt::fgets(buffer, size, f) != nullptr) lines.emplace_back(buffer);
  return lines;
}

// A bank-like file: `count` lines of exactly 40 bytes, each telling its number, with CR LF,
// except that the last one has none.
std::string fixed_lines(int count) {
  std::string text;
  for (int n = 1; n <= count; ++n) {
    std::string line = "line " + std::to_string(n);
    line.resize(40, n % 2 ? '.' : '-');
    text += line;
    if (n < count) text += "\r\n";
  }
  return text;
}

std::string fixed_line(int n) {
  return fixed_lines(n).substr(static_cast<size_t>(n - 1) * 42, 40);
}

TEST(TextMode, LineEndsAndTheLastLine) {
  TempFolder dir;
  dir.write("t.txt", "ab\r\ncd\nef\rgh\r\n\r\nlast");
  std::vector<std::string> lines;
  bool at_end = false;
  run_program([&](int, char**) {
    crt::FILE* f = crt::fopen(dir.dos_path("t.txt").c_str(), "rt");
    if (f == nullptr) return 1;
    lines = all_lines(f, 100);
    at_end = crt::feof(f) != 0 && crt::ferror(f) == 0;
    crt::fclose(f);
    return 0;
  });
  // CR LF and a lone LF read as '\n'; a lone CR stays; the last line needs no line end.
  EXPECT_EQ(lines, (std::vector<std::string>{"ab\n", "cd\n", "ef\rgh\n", "\n", "last"}));
  EXPECT_TRUE(at_end);
}

TEST(TextMode, CtrlZEndsTheText) {
  TempFolder dir;
  dir.write("z.txt", "one\r\ntwo\x1Athree\r\n");
  std::vector<std::string> text_lines;
  long stop = -2;
  int again = 0;
  std::string binary;
  run_program([&](int, char**) {
    std::string path = dir.dos_path("z.txt");
    crt::FILE* f = crt::fopen(path.c_str(), "r");  // no letter: text mode
    if (f == nullptr) return 1;
    text_lines = all_lines(f, 100);
    stop = crt::ftell(f);
    again = crt::fgetc(f);  // Ctrl-Z stays the end
    crt::fclose(f);
    f = crt::fopen(path.c_str(), "rb");
    if (f == nullptr) return 1;
    char buffer[64];
    size_t n = crt::fread(buffer, 1, sizeof buffer, f);
    binary.assign(buffer, n);
    crt::fclose(f);
    return 0;
  });
  EXPECT_EQ(text_lines, (std::vector<std::string>{"one\n", "two"}));
  EXPECT_EQ(stop, 8);  // at the Ctrl-Z
  EXPECT_EQ(again, crt::kEof);
  EXPECT_EQ(binary, "one\r\ntwo\x1Athree\r\n");
}

TEST(TextMode, LineEndsAcrossTheStreamBuffer) {
  // The stream reads 512 bytes at a time: a CR LF split by the buffer's end still reads as
  // one '\n', and a lone CR there stays a CR.
  TempFolder dir;
  std::string split(511, 'x');
  split += "\r\nsecond";
  std::string lone(511, 'y');
  lone += "\rz\r\n";
  dir.write("split.txt", split);
  dir.write("lone.txt", lone);
  std::vector<std::string> split_lines, lone_lines;
  run_program([&](int, char**) {
    crt::FILE* f = crt::fopen(dir.dos_path("split.txt").c_str(), "rt");
    if (f == nullptr) return 1;
    split_lines = all_lines(f, 2048);
    crt::fclose(f);
    f = crt::fopen(dir.dos_path("lone.txt").c_str(), "rt");
    if (f == nullptr) return 1;
    lone_lines = all_lines(f, 2048);
    crt::fclose(f);
    return 0;
  });
  EXPECT_EQ(split_lines, (std::vector<std::string>{std::string(511, 'x') + "\n", "second"}));
  EXPECT_EQ(lone_lines, (std::vector<std::string>{std::string(511, 'y') + "\rz\n"}));
}

TEST(TextMode, FgetsOf42ReadsOneFixedLine) {
  TempFolder dir;
  dir.write("bank.txt", fixed_lines(3) + "\r\n" + std::string(41, 'L') + "\r\n");
  std::vector<std::string> lines;
  run_program([&](int, char**) {
    crt::FILE* f = crt::fopen(dir.dos_path("bank.txt").c_str(), "rt");
    if (f == nullptr) return 1;
    lines = all_lines(f, 42);
    crt::fclose(f);
    return 0;
  });
  // 40 bytes and the newline fill 41 characters; a line of 41 bytes comes in two pieces.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], fixed_line(1) + "\n");
  EXPECT_EQ(lines[2], fixed_line(3) + "\n");
  EXPECT_EQ(lines[3], std::string(41, 'L'));
  EXPECT_EQ(lines[4], "\n");
}

TEST(Positioning, SeekToLineStartsOf42ByteLines) {
  TempFolder dir;
  constexpr int kLines = 40;  // 1678 bytes: several stream buffers
  dir.write("bank.txt", fixed_lines(kLines));
  struct Read {
    int line;
    long before, after;
    std::string text;
  };
  std::vector<Read> reads;
  int seek_results = 0;
  run_program([&](int, char**) {
    crt::FILE* f = crt::fopen(dir.dos_path("bank.txt").c_str(), "rt");
    if (f == nullptr) return 1;
    char buffer[42];
    crt::fgets(buffer, sizeof buffer, f);  // a read buffer is standing when the seeks begin
    for (int line : {3, 13, 12, 40, 1, 25, 25, 39}) {
      seek_results += crt::fseek(f, static_cast<long>(line - 1) * 42, crt::kSeekSet);
      Read r{line, crt::ftell(f), 0, {}};
      if (crt::fgets(buffer, sizeof buffer, f) != nullptr) r.text = buffer;
      r.after = crt::ftell(f);
      reads.push_back(r);
    }
    crt::fclose(f);
    return 0;
  });
  EXPECT_EQ(seek_results, 0);
  ASSERT_EQ(reads.size(), 8u);
  for (const Read& r : reads) {
    SCOPED_TRACE(r.line);
    EXPECT_EQ(r.before, (r.line - 1) * 42);
    if (r.line < kLines) {
      EXPECT_EQ(r.text, fixed_line(r.line) + "\n");
      EXPECT_EQ(r.after, r.line * 42);
    } else {
      EXPECT_EQ(r.text, fixed_line(r.line));  // the last line, without CR LF
      EXPECT_EQ(r.after, (r.line - 1) * 42 + 40);
    }
  }
}

TEST(Positioning, SeekFromTheEndAndTheCurrentPositionAndFailures) {
  TempFolder dir;
  dir.write("d.bin", "0123456789");
  std::vector<long> seen;
  std::vector<int> results;
  bool eof_cleared = false;
  run_program([&](int, char**) {
    crt::FILE* f = crt::fopen(dir.dos_path("d.bin").c_str(), "rb");
    if (f == nullptr) return 1;
    results.push_back(crt::fseek(f, -3, crt::kSeekEnd));
    seen.push_back(crt::fgetc(f));  // '7'
    results.push_back(crt::fseek(f, -5, crt::kSeekCur));
    seen.push_back(crt::ftell(f));                        // 3
    seen.push_back(crt::fgetc(f));                        // '3'
    results.push_back(crt::fseek(f, -1, crt::kSeekSet));  // before the start: refused
    results.push_back(crt::fseek(f, -20, crt::kSeekEnd));
    results.push_back(crt::fseek(f, 0, 7));
    seen.push_back(crt::ftell(f));  // still 4
    seen.push_back(crt::fgetc(f));  // '4'
    while (crt::fgetc(f) != crt::kEof) {
    }
    results.push_back(crt::fseek(f, 0, crt::kSeekSet));
    eof_cleared = crt::feof(f) == 0;
    seen.push_back(crt::fgetc(f));  // '0'
    crt::fclose(f);
    return 0;
  });
  EXPECT_EQ(results, (std::vector<int>{0, 0, -1, -1, -1, 0}));
  EXPECT_EQ(seen, (std::vector<long>{'7', 3, '3', 4, '4', '0'}));
  EXPECT_TRUE(eof_cleared);
}

TEST(BinaryMode, BytesGoInAndOutUnchanged) {
  TempFolder dir;
  const char raw[] = "a\r\nb\n\x1A\rc\0d";
  const std::string bytes(raw, sizeof raw - 1);  // the zero byte inside included
  std::string read_back, as_text;
  std::vector<std::string> binary_lines;
  long size = 0;
  run_program([&](int, char**) {
    std::string path = dir.dos_path("b.bin");
    crt::FILE* f = crt::fopen(path.c_str(), "wb");
    if (f == nullptr) return 1;
    crt::fwrite(bytes.data(), 1, bytes.size(), f);
    size = crt::ftell(f);
    crt::fclose(f);
    f = crt::fopen(path.c_str(), "rb");
    if (f == nullptr) return 1;
    char buffer[32];
    size_t n = crt::fread(buffer, 1, sizeof buffer, f);
    read_back.assign(buffer, n);
    crt::fclose(f);
    f = crt::fopen(path.c_str(), "rt");
    if (f == nullptr) return 1;
    n = crt::fread(buffer, 1, sizeof buffer, f);
    as_text.assign(buffer, n);
    crt::fclose(f);
    f = crt::fopen(path.c_str(), "rb");
    if (f == nullptr) return 1;
    binary_lines = all_lines(f, 100);
    crt::fclose(f);
    return 0;
  });
  EXPECT_EQ(dir.read("b.bin"), bytes);
  EXPECT_EQ(read_back, bytes);
  EXPECT_EQ(as_text, "a\nb\n");  // the same bytes through text mode
  // fgets in binary mode ends a line at LF only: CR and Ctrl-Z are bytes like any other.
  EXPECT_EQ(binary_lines, (std::vector<std::string>{"a\r\n", "b\n", "\x1A\rc"}));
  EXPECT_EQ(size, 10);
}

TEST(Writing, TextFileWrittenAndReadBack) {
  TempFolder dir;
  std::vector<std::string> lines;
  size_t items = 0;
  run_program([&](int, char**) {
    std::string path = dir.dos_path("out.txt");
    crt::FILE* f = crt::fopen(path.c_str(), "w");
    if (f == nullptr) return 1;
    crt::fputs("first\n", f);
    crt::fprintf(f, "%s %03d\n", "second", 7);
    crt::fputc('3', f);
    crt::fputc('\n', f);
    std::string big(1500, 'B');  // more than a stream buffer
    items = crt::fwrite(big.data(), 100, 15, f);
    crt::fclose(f);
    f = crt::fopen(path.c_str(), "rt");
    if (f == nullptr) return 1;
    lines = all_lines(f, 2048);
    crt::fclose(f);
    return 0;
  });
  EXPECT_EQ(items, 15u);
  EXPECT_EQ(dir.read("out.txt"), "first\r\nsecond 007\r\n3\r\n" + std::string(1500, 'B'));
  EXPECT_EQ(lines,
            (std::vector<std::string>{"first\n", "second 007\n", "3\n", std::string(1500, 'B')}));
}

TEST(Writing, ModesWriteAppendAndUpdate) {
  TempFolder dir;
  dir.write("old.txt", "old contents\r\n");
  dir.write("upd.bin", "abcdef");
  std::string from_w_plus;
  long append_end = 0;
  run_program([&](int, char**) {
    // "w" empties a file that exists.
    crt::FILE* f = crt::fopen(dir.dos_path("old.txt").c_str(), "w");
    if (f == nullptr) return 1;
    crt::fputs("new\n", f);
    crt::fclose(f);
    // "a" makes a file that does not exist and writes at its end.
    for (const char* text : {"one\n", "two\n"}) {
      f = crt::fopen(dir.dos_path("app.txt").c_str(), "a");
      if (f == nullptr) return 1;
      crt::fputs(text, f);
      append_end = crt::ftell(f);
      crt::fclose(f);
    }
    // "a+" reads from anywhere but writes at the end.
    f = crt::fopen(dir.dos_path("app.txt").c_str(), "a+");
    if (f == nullptr) return 1;
    crt::fseek(f, 0, crt::kSeekSet);
    crt::fputs("three\n", f);
    crt::fclose(f);
    // "w+" writes, then reads what it wrote.
    f = crt::fopen(dir.dos_path("wplus.txt").c_str(), "w+");
    if (f == nullptr) return 1;
    crt::fputs("written\n", f);
    crt::fseek(f, 0, crt::kSeekSet);
    char buffer[32] = "";
    if (crt::fgets(buffer, sizeof buffer, f)) from_w_plus = buffer;
    crt::fclose(f);
    // "r+b" overwrites in place after a read.
    f = crt::fopen(dir.dos_path("upd.bin").c_str(), "r+b");
    if (f == nullptr) return 1;
    crt::fgetc(f);
    crt::fgetc(f);
    crt::fseek(f, 0, crt::kSeekCur);
    crt::fputs("XY", f);
    crt::fclose(f);
    return 0;
  });
  EXPECT_EQ(dir.read("old.txt"), "new\r\n");
  EXPECT_EQ(dir.read("app.txt"), "one\r\ntwo\r\nthree\r\n");
  EXPECT_EQ(append_end, 10);
  EXPECT_EQ(from_w_plus, "written\n");
  EXPECT_EQ(dir.read("upd.bin"), "abXYef");
}

TEST(Failures, OpenAndUseRefusedSoundly) {
  TempFolder dir;
  dir.write("ro.txt", "read only\r\n");
  std::vector<bool> null_opens;
  int put_result = 0, error_flag = 0;
  run_program([&](int, char**) {
    std::string missing = dir.dos_path("missing.txt");
    std::string ro = dir.dos_path("ro.txt");
    for (const char* mode : {"r", "rb", "r+"}) {
      null_opens.push_back(crt::fopen(missing.c_str(), mode) == nullptr);
    }
    for (const char* mode : {"", "x", "rw", "rbt", "r++", "br"}) {
      null_opens.push_back(crt::fopen(ro.c_str(), mode) == nullptr);
    }
    null_opens.push_back(crt::fopen("", "r") == nullptr);
    crt::FILE* f = crt::fopen(ro.c_str(), "r");
    if (f == nullptr) return 1;
    put_result = crt::fputc('x', f);  // opened for reading only
    error_flag = crt::ferror(f);
    crt::fclose(f);
    return 0;
  });
  EXPECT_EQ(null_opens, std::vector<bool>(10, true));
  EXPECT_EQ(put_result, crt::kEof);
  EXPECT_EQ(error_flag, 1);
  EXPECT_EQ(dir.read("ro.txt"), "read only\r\n");
  EXPECT_FALSE(dir.exists("missing.txt"));
}

TEST(Failures, TooManyOpenFilesGivesNull) {
  TempFolder dir;
  dir.write("f.txt", "x");
  int opened = 0;
  bool reopened = false, next_run_opens = false;
  run_program([&](int, char**) {
    std::string path = dir.dos_path("f.txt");
    crt::FILE* streams[40] = {};
    while (opened < 40 && (streams[opened] = crt::fopen(path.c_str(), "r")) != nullptr) ++opened;
    if (opened > 0) {
      crt::fclose(streams[0]);
      streams[0] = crt::fopen(path.c_str(), "r");
      reopened = streams[0] != nullptr;
    }
    return 0;  // the streams are left open: exit closes them
  });
  // 20 streams with stdin, stdout and stderr; MS-DOS may run out of handles first.
  EXPECT_GT(opened, 0);
  EXPECT_LE(opened, 17);
  EXPECT_TRUE(reopened);
  run_program([&](int, char**) {
    next_run_opens = crt::fopen(dir.dos_path("f.txt").c_str(), "r") != nullptr;
    return 0;
  });
  EXPECT_TRUE(next_run_opens);
}

TEST(Console, PrintfGoesToHandleOneAndTheTextScreen) {
  // "ABC問題 5" in Shift-JIS: 問 96E2h is JIS 4C64h, 題 91E8h is JIS 426Ah.
  std::string log_after_call;
  auto result = run_program([&](int, char**) {
    crt::printf("ABC\x96\xE2\x91\xE8 %d", 5);
    // Written out at once, not when a buffer fills: the program may wait for a key now.
    log_after_call = machine::current_machine()->console_log();
    crt::printf("\n");
    crt::puts("end");
    return 0;
  });
  EXPECT_EQ(log_after_call, "ABC\x96\xE2\x91\xE8 5");
  EXPECT_EQ(result.console, "ABC\x96\xE2\x91\xE8 5\r\nend\r\n");
  const auto& vram = result.screen->text_code;
  size_t at = 0;
  while (at < vram.size() && vram[at] != 'A') ++at;
  ASSERT_LT(at + 8, vram.size()) << "ABC not on the screen";
  std::vector<uint16_t> row(vram.begin() + static_cast<long>(at),
                            vram.begin() + static_cast<long>(at) + 8);
  EXPECT_EQ(row, (std::vector<uint16_t>{'A', 'B', 'C', 0x642C, 0xE42C, 0x6A22, 0xEA22, ' '}));
  EXPECT_EQ(vram[at + 8], '5');
  EXPECT_EQ(vram[at + 80], 'e');  // the next row
}

TEST(Console, FprintfToStderrAndStreamsRefusedWhenNotOpen) {
  int bad = 0;
  auto result = run_program([&](int, char**) {
    crt::fprintf(crt::stderr, "err %s\n", "x");
    bad = crt::fprintf(nullptr, "x") + crt::fputs("x", nullptr) + crt::fclose(nullptr);
    return 0;
  });
  EXPECT_EQ(result.console, "err x\r\n");
  EXPECT_EQ(bad, -3);
}

}  // namespace
