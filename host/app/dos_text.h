// Text that goes from the host into the emulated MS-DOS (the program's arguments, environment
// values): the host speaks UTF-8, MS-DOS Shift-JIS.
#pragma once

#include <string>

namespace host {

// `text` in Shift-JIS: converted from UTF-8; bytes that are not UTF-8 as they are (a host name
// in another encoding stays reachable). False, with an error naming `what` and the text, when it
// holds a character that Shift-JIS cannot write.
bool to_dos_text(const std::string& text, const std::string& what, std::string& out,
                 std::string& error);

}  // namespace host
