// What the program wrote to the console, echoed on the host's standard error in UTF-8.
#pragma once

#include <string>

namespace host {

// The console's text in UTF-8, its escape sequences left out.
std::string console_text(const std::string& shift_jis);

void echo_console(const std::string& shift_jis);

}  // namespace host
