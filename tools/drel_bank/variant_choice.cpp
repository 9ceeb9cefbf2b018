/*
 * Turns the digits of a practice-set option into a set number, a set into a variant index, and a
 * variant into its lines on show. The caller joins these steps, and must rule out -1 before
 * calling shown_text, which uses the variant as a subscript unchecked.
 */
#include "tools/drel_bank/variant_choice.h"

#include <algorithm>
#include <cstdint>

#include "tools/drel_bank/diagnostic.h"

namespace drel_bank {

int practice_set_variant(const BankIndex& index, int question_index, int set) {
  const int count = index.variant_count[static_cast<size_t>(question_index)];
  if (count == 0 || set < 1) return -1;
  // With 3 variants, set 2 gives index 1 and set 9 gives index 2.
  return std::min(set, count) - 1;
}

int drill_practice_set(const std::string& digits) {
  uint16_t value = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') break;
    // Wrapping at each digit equals wrapping the whole number once: "65537" reaches 6553, then
    // 65537 mod 65536 = 1.
    value = static_cast<uint16_t>(value * 10u + static_cast<unsigned>(c - '0'));
  }
  return static_cast<int16_t>(value);
}

std::vector<std::string> shown_text(const CheckResult& bank, int question_index, int variant) {
  const size_t q = static_cast<size_t>(question_index);
  const size_t v = static_cast<size_t>(variant);
  const int first = bank.index.start_line[q][v] + 1;
  const int count = std::min(bank.index.line_count[q][v] - 1, shown_text_lines);
  std::vector<std::string> lines;
  const auto& all = bank.text.lines;
  for (int i = 0; i < count; ++i) {
    const size_t at = static_cast<size_t>(first + i - 1);
    lines.push_back(at < all.size() ? std::string(all[at].bytes.substr(0, line_bytes))
                                    : std::string());
  }
  return lines;
}

std::string practice_set_label(int set) {
  if (set >= 1 && set <= 26) {
    // Ａ is U+FF21; the drill adds set - 1 to the letter's code.
    const unsigned code = 0xFF21 + static_cast<unsigned>(set - 1);
    std::string letter;
    // Three-byte UTF-8: U+FF21 becomes EF BC A1.
    letter += static_cast<char>(0xE0 | (code >> 12));
    letter += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    letter += static_cast<char>(0x80 | (code & 0x3F));
    return "【 練習" + letter + " 】";
  }
  return format("【 練習%d 】", set);
}

}  // namespace drel_bank
