/*
 * Indexes a bank's bytes by question and variant, using the bank checker's result, and gives each
 * variant an id hashed from its own lines. The file loader only reads the bytes and passes them to
 * the same indexing code.
 */
#include "host/record/bank_variants.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "tools/drel_bank/bank_check.h"
#include "tools/drel_bank/variant_choice.h"

namespace record {

std::string fnv1a_hex(const std::string& bytes) {
  uint64_t hash = 0xcbf29ce484222325ULL;
  for (unsigned char c : bytes) {
    // FNV-1a mixes the byte in before multiplying; swapping the two steps would change every id.
    // The product wraps modulo 2^64.
    hash ^= c;
    hash *= 0x100000001b3ULL;
  }
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

std::optional<BankVariants> bank_variants(const std::string& bytes) {
  const drel_bank::CheckResult bank = drel_bank::check_bank(bytes);
  BankVariants out;
  out.title = bank.index.title;
  if (!bank.text.lines.empty()) out.title_line = bank.text.lines[0].bytes;
  for (int q = 0; q < 24; ++q) {
    const int count = bank.index.variant_count[static_cast<size_t>(q)];
    // One question without a variant rejects the whole bank, not just that question.
    if (count < 1) return std::nullopt;
    for (int v = 0; v < count; ++v) {
      Variant variant;
      variant.header_line = bank.index.start_line[static_cast<size_t>(q)][static_cast<size_t>(v)];
      variant.answer = bank.index.answer[static_cast<size_t>(q)][static_cast<size_t>(v)];
      // Header lines count from 1. A value of 0 would wrap to a huge index here, which the bounds
      // test then skips.
      const size_t header = static_cast<size_t>(variant.header_line - 1);
      if (header < bank.text.lines.size()) {
        variant.lines.emplace_back(bank.text.lines[header].bytes);
      }
      for (std::string& line : drel_bank::shown_text(bank, q, v)) {
        variant.lines.push_back(std::move(line));
      }
      // The newline between lines makes their boundaries count: "ab", "c" and "a", "bc" get
      // different ids.
      std::string joined;
      for (size_t i = 0; i < variant.lines.size(); ++i) {
        if (i > 0) joined += '\n';
        joined += variant.lines[i];
      }
      variant.id = fnv1a_hex(joined);
      out.by_header_line[variant.header_line] = {q, v};
      out.questions[static_cast<size_t>(q)].push_back(std::move(variant));
    }
  }
  return out;
}

std::optional<BankVariants> load_bank_variants(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return bank_variants(bytes);
}

}  // namespace record
