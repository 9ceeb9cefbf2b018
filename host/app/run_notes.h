// What drel says after a run in which the program was given or read something other than the
// user meant: a bank it could not open, a bank path longer than the drill takes, a bank whose
// lines end in LF alone, arguments that the drill passed over, findings in the definition files
// it read. The program's own messages stay as they are; these lines follow them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "machine/file_record.h"

namespace host {

// `host_args` are the program's arguments as the user gave them (UTF-8), `dos_args` the same in
// Shift-JIS as the program saw them; `bank_refused` tells that the drill refused its bank;
// `ztdef` is the value of ZTDEF the program had (UTF-8), `program_dir` the host folder of drive
// A:. Each line is without "drel: " and the line end.
std::vector<std::string> run_notes(const machine::FileRecord& record,
                                   const std::vector<std::string>& host_args,
                                   const std::vector<std::string>& dos_args, bool bank_refused,
                                   const std::optional<std::string>& ztdef = std::nullopt,
                                   const std::string& program_dir = "");

// The note for a ZTDEF that names an existing folder but holds a dot, which makes the drill take
// its last part as a file name; empty for any other value.
std::string ztdef_folder_note(const std::string& ztdef, const std::string& program_dir);

}  // namespace host
