// MS-DOS of our own: int 21h, the extended int DCh, the console, drives mapped onto host
// folders, the memory arena, the PSP and the environment block.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "machine/regs.h"

namespace machine {

class Core;
class FileRecord;

class Dos {
 public:
  explicit Dos(Core& machine);
  ~Dos();
  Dos(const Dos&) = delete;
  Dos& operator=(const Dos&) = delete;

  // Before the program runs: MS-DOS work area (0060:0110h...), the interrupt vectors it owns,
  // the environment block, the PSP (command tail from `args`, joined by blanks) and the
  // program's memory block holding all free memory, as MS-DOS loads an .EXE.
  void start_program(const std::vector<std::string>& args);
  // After the program ended: every handle it left open is closed.
  void end_program();

  void int21(Regs& regs);
  void intDC(Regs& regs);

  // The console: bytes written to standard output go onto the text screen.
  void console_write(const char* data, size_t n);

  // The segment of the running program's PSP.
  uint16_t psp_segment() const;

  // What the program (the last one, once it ended) asked of files.
  const FileRecord& file_record() const;

 private:
  void dispatch21(Regs& regs);
  void direct_console(Regs& regs);
  void buffered_input(Regs& regs);
  void get_time(Regs& regs);
  void get_date(Regs& regs);
  void path_function(Regs& regs);
  // int 21h 3Ch and 3Dh of `path`, or of none that fits MS-DOS's 128 bytes (nullptr).
  void open_function(Regs& regs, const std::string* path);
  void handle_function(Regs& regs);
  void read_handle(Regs& regs);
  void write_handle(Regs& regs);
  void memory_function(Regs& regs);

  struct State;
  Core& machine_;
  std::unique_ptr<State> state_;
};

}  // namespace machine
