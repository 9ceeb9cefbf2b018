// Where drel-bank finds the web page that a course package carries: the web build's site when
// drel-bank runs from its build tree, else the installed one beside the program
// (bin/../share/drel/site), so that an installed tree can move.
#pragma once

#include <string>

namespace drel_bank {

std::string default_page_site();

}  // namespace drel_bank
