// A bank's variants as the drill indexes them (drel-bank's rules build the same index): where
// each variant's lines start, its answer, and an id made from its own lines, so that a record
// names the variant a question showed and an edited bank keeps the history of the rest.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace record {

struct Variant {
  int header_line = 0;  // 1-based line number of its ?Qnn.a header
  int answer = 0;
  std::string id;                  // 16 hex digits of FNV-1a 64 over its header and shown lines
  std::vector<std::string> lines;  // the header and the text lines the drill shows (Shift-JIS)
};

struct BankVariants {
  std::string title;       // Shift-JIS, as line 1 gives it (cut at its first blank)
  std::string title_line;  // line 1 as it stands
  std::array<std::vector<Variant>, 24> questions;
  // (question, variant) of a header line, both 0-based.
  std::unordered_map<int, std::pair<int, int>> by_header_line;
};

// The bank's variants from its bytes; nullopt when the drill would refuse it (a question
// without a variant).
std::optional<BankVariants> bank_variants(const std::string& bytes);

// Reads and indexes the bank file at `path`.
std::optional<BankVariants> load_bank_variants(const std::string& path);

// The FNV-1a 64-bit hash of the bytes, as 16 hex digits.
std::string fnv1a_hex(const std::string& bytes);

}  // namespace record
