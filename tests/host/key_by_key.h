// The drill run in this process one key at a time, for the tests of what a front end's writer
// sends: before each key, the bytes `write` makes of the machine's display.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "machine/display_state.h"

namespace host_test {

// [0] for the first screen, [n] after key n. The program's folder is the sample's, the clock
// fixed at 10:20:30.
std::vector<std::string> bytes_per_key(
    const std::vector<std::string>& args, std::vector<uint16_t> keys,
    const std::function<std::string(const machine::DisplaySnapshot&)>& write);

// A bank whose 24 questions have the same text: moving on changes only the highlight and the
// question's number.
std::string same_text_bank();

}  // namespace host_test
