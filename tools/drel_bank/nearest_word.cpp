#include "tools/drel_bank/nearest_word.h"

#include "base/edit_distance.h"

namespace drel_bank {

namespace {

std::string upper(std::string s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return s;
}

}  // namespace

std::string nearest_word(const std::string& word, std::initializer_list<const char*> candidates) {
  // Words of the length of a typo only: a long argument is no misspelt command.
  if (word.empty() || word.size() > 40) return {};
  std::string best;
  size_t best_distance = 0;
  for (const char* candidate : candidates) {
    const std::string c = candidate;
    const size_t d = upper(word) == upper(c) ? 1 : base::edit_distance(upper(word), upper(c));
    if (best.empty() || d < best_distance) {
      best = c;
      best_distance = d;
    }
  }
  if (best_distance == 0 || best_distance > 1 + best.size() / 5) return {};
  return best;
}

}  // namespace drel_bank
