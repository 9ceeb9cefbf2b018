// The --help texts of drel-bank and its commands.
#pragma once

#include <string>

#include "tools/drel_bank/diagnostic.h"

namespace drel_bank {

// command is "" for the overview, or "check", "build", "source", "show".
const char* help_text(const std::string& command, Language language);

}  // namespace drel_bank
