// What the learner is about to forget: for every variant of a bank, its memory state under FSRS
// from the record's reviews of it, and for every question the variant most due; and the bank
// that drel --review runs, in which each question's chosen variant comes first.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/record/bank_variants.h"
#include "host/record/fsrs.h"
#include "host/record/paper_record.h"

namespace record {

// Recall at or above this is well known (FSRS's usual desired retention).
inline constexpr double kWellKnown = 0.9;

struct VariantMemory {
  std::optional<fsrs::MemoryState> state;  // none: never reviewed
  int64_t last_review = 0;                 // seconds since 1970
  int reviews = 0;
  int lapses = 0;  // reviews rated Again
};

using BankMemory = std::array<std::vector<VariantMemory>, kQuestions>;

// The memory of every variant of `bank` (at `bank_path`, absolute) from the history: each paper
// counts once, at its first marking (a later one was made after seeing the answers); a right
// answer is Good, a wrong or revealed one Again, and the times between them are the record's.
// Variants are matched by their id, so an edited bank keeps the history of the ones it kept;
// an empty bank_path takes the records of every bank (the page, whose banks move between
// devices under other paths).
BankMemory bank_memory(const History& history, const BankVariants& bank,
                       const std::string& bank_path);

struct ReviewPick {
  int variant = 0;               // 0-based in the bank
  std::optional<double> recall;  // predicted recall now; none for a variant not yet seen
};

// Per question the seen variant with the lowest predicted recall at `now`; when every seen
// variant is well known (or none was seen), the first variant not yet seen, if any.
std::array<ReviewPick, kQuestions> pick_review(const BankMemory& memory, int64_t now);

struct ReviewBank {
  std::string bytes;  // the bank file: the title line, then every question's variants
  // Per question, the original 1-based variant of each variant of the composed bank.
  std::array<std::vector<int>, kQuestions> variant_map;
};

// The user's bank recomposed with each question's picked variant first (practice set 1 shows
// it), the others after it in their order.
ReviewBank compose_review_bank(const BankVariants& bank,
                               const std::array<ReviewPick, kQuestions>& picks);

}  // namespace record
