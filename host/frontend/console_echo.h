// What the program wrote to the console, echoed on the host's standard error in UTF-8.
#pragma once

#include <string>

namespace host {

// The console's text as it is echoed: the escape sequences left out, lines ended by LF (CR LF
// becomes LF, the last line is ended too), and every other control character (what a path given
// to the program may hold) shown as its Unicode control picture (ESC as U+241B, DEL as U+2421)
// rather than acted on by the host's terminal; tabs stay.
std::string console_echo_text(const std::string& shift_jis);

void echo_console(const std::string& shift_jis);

}  // namespace host
