// Where a bank the drill refused is faulty, for the host's standard error after the drill's own
// messages: the first fault as `drel-bank check` reports it, and the command that lists them all.
#pragma once

#include <string>

#include "machine/file_record.h"

namespace host {

// The host file of the bank the drill read, from the machine's record of the program's files:
// its last open, which is the bank (the drill reads its definition files first and ends as soon
// as it has refused the bank). Named from the current folder when it is inside it, as a shell
// names it; empty when there was no open or it failed.
std::string bank_read(const machine::FileRecord& record);

// One line (without "drel: " and the line end) naming the first error that drel-bank's rules
// find in the bank at `path`; empty when it cannot be read or they find none. Control
// characters of the bank or the path show as '?'.
std::string bank_fault_line(const std::string& path);

}  // namespace host
