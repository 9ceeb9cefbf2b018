// The word of a list nearest to one mistyped: for a suggestion such as "did you mean check?".
#pragma once

#include <initializer_list>
#include <string>

namespace drel_bank {

// The candidate that `word` is plainly meant to be (a letter or two off, a swap of neighbours,
// more only in a long word; upper and lower case count as one letter off), or "" when none is.
std::string nearest_word(const std::string& word, std::initializer_list<const char*> candidates);

}  // namespace drel_bank
