// What terminfo tells about the terminal named by TERM: its key strings and its colours.
#pragma once

#include "host/terminal/key_parser.h"

namespace host {

constexpr int kUnknownTerminal = -2;

// Adds the terminal's key strings for the keys drel knows to the parser and returns terminfo's
// number of colours: -1 for a terminal without colours, kUnknownTerminal when TERM names no
// terminal that terminfo knows.
int load_terminfo(KeyParser& parser);

}  // namespace host
