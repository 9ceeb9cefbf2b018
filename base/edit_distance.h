// How far apart two words are, for the suggestions of both programs ("did you mean --keys?").
#pragma once

#include <cstddef>
#include <string>

namespace base {

// The insertions, deletions, substitutions and swaps of neighbours that turn a into b.
size_t edit_distance(const std::string& a, const std::string& b);

}  // namespace base
