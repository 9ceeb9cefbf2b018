// The start of a terminal run with pictures: the terminal asked (unless cells were asked for),
// the way of drawing chosen, the terminal's picture modes set and their undoing handed to the
// session for every way out.
#pragma once

#include <string>

#include "host/terminal/graphics_mode.h"
#include "host/terminal/terminal_frontend.h"

namespace host {

// Asks the terminal on standard input and output (taken by the session) and sets the front end
// up; the bytes that were no answer (keys typed meanwhile) are appended to `typed`. Returns what
// it draws with; `note` says why it drew cells where pictures were asked for (a picture too
// small to read, or numbers of the terminal that cannot be right).
Graphics start_graphics(TerminalFrontend& frontend, GraphicsRequest request, std::string& typed,
                        std::string& note);

}  // namespace host
