// What drel says after a run in which the program was given or read something other than the
// user meant: a bank it could not open, a bank path longer than the drill takes, a bank whose
// lines end in LF alone, arguments that the drill passed over, findings in the definition files
// it read. The program's own messages stay as they are; these lines follow them.
#pragma once

#include <string>
#include <vector>

#include "machine/file_record.h"

namespace host {

// `host_args` are the program's arguments as the user gave them (UTF-8), `dos_args` the same in
// Shift-JIS as the program saw them; `bank_refused` tells that the drill refused its bank. Each
// line is without "drel: " and the line end.
std::vector<std::string> run_notes(const machine::FileRecord& record,
                                   const std::vector<std::string>& host_args,
                                   const std::vector<std::string>& dos_args, bool bank_refused);

}  // namespace host
