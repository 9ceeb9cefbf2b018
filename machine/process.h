// The program MS-DOS loads: its environment block, its program segment prefix (PSP) and its
// memory block, laid out in the arena as MS-DOS lays out an .EXE it starts:
//   environment block: the strings "NAME=value" each ended by a zero byte, an empty string, the
//     word 0001h and the program's full path "A:\<name>" ended by a zero byte;
//   PSP: INT 20h at 00h, the end of the program's memory at 02h, the saved vectors 22h-24h at
//     0Ah, the job file table at 18h (20 bytes), the environment's segment at 2Ch, the table's
//     size and address at 32h, INT 21h / RETF at 50h, two blank FCBs at 5Ch and 6Ch, and the
//     command tail at 80h: a length byte, the arguments joined by blanks (at most 126 bytes),
//     CR;
//   the program's block: the PSP and everything after it up to A000h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "machine/config.h"

namespace machine {

class Arena;
class FileTable;
class Core;

struct Process {
  uint16_t environment = 0;  // segment of the environment block
  uint16_t psp = 0;          // segment of the PSP, the first of the program's block
};

Process create_process(Core& machine, Arena& arena, const std::vector<std::string>& args);

// The job file table of the PSP in step with the handles.
void write_job_file_table(Core& machine, uint16_t psp, const FileTable& files);

// The command tail: the arguments joined by blanks, cut to kMaxCommandTail bytes.
std::string command_tail(const std::vector<std::string>& args);

// The program's name without its extension, as the memory blocks name their owner.
std::string owner_name(const std::string& program_name);

}  // namespace machine
