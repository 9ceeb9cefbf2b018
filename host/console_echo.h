// What the program wrote to the console, echoed on the host's standard error in UTF-8.
#pragma once

#include <string>

namespace host {

void echo_console(const std::string& shift_jis);

}  // namespace host
