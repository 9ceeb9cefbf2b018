// How many columns of a terminal a line of UTF-8 text takes: East Asian wide and fullwidth
// characters two, every other character one.
#pragma once

#include <string_view>

namespace test_support {

int terminal_columns(std::string_view utf8);

}  // namespace test_support
