#include "tools/drel_bank/nearest_word.h"

#include <algorithm>
#include <vector>

namespace drel_bank {

namespace {

// Insertions, deletions, substitutions and swaps of neighbours that turn a into b.
size_t edit_distance(const std::string& a, const std::string& b) {
  std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
  for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    for (size_t j = 1; j <= b.size(); ++j) {
      d[i][j] = std::min(
          {d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
      }
    }
  }
  return d[a.size()][b.size()];
}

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
    const size_t d = upper(word) == upper(c) ? 1 : edit_distance(upper(word), upper(c));
    if (best.empty() || d < best_distance) {
      best = c;
      best_distance = d;
    }
  }
  if (best_distance == 0 || best_distance > 1 + best.size() / 5) return {};
  return best;
}

}  // namespace drel_bank
