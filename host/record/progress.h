// How the learner is doing, from the record: recent papers, the pass rate and both subjects'
// accuracy day by day, the questions and variants most often missed, and what a review would
// pick. As text for a terminal (a chart in block characters, in colour where it has colours)
// or as JSON.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "host/record/paper_record.h"
#include "host/record/review.h"

namespace record {

struct DayProgress {
  std::string date;  // YYYY-MM-DD, local to the record's time
  int papers = 0;
  int passed = 0;
  int regulations_right = 0;  // of 12 per paper
  int engineering_right = 0;
};

struct MissedVariant {
  int question = 0;            // 1-24
  std::optional<int> variant;  // 1-based; none when the variant was not known
  int missed = 0;
  int seen = 0;
};

struct Progress {
  std::vector<PaperRecord> recent;  // the last ten markings, newest first
  int papers = 0;                   // papers (each counted at its first marking)
  int passed = 0;
  std::vector<DayProgress> days;      // in order, the days with papers
  std::vector<MissedVariant> missed;  // most often missed first (ten at most)
  std::string review_bank;            // the bank the review is for ("" for none)
  std::optional<std::array<ReviewPick, kQuestions>> review;
  std::array<std::vector<VariantMemory>, kQuestions> review_memory;
  std::vector<std::string> warnings;
};

// The records of one bank (bank_path absolute; empty for every bank). `review_bank` is the bank
// whose review is shown (its variants), or nullptr.
Progress compute_progress(const History& history, const std::string& bank_path,
                          const BankVariants* review_bank, const std::string& review_bank_path,
                          int64_t now);

std::string progress_json(const Progress& progress);

// In the user's language; `colour`: SGR colours for the chart.
std::string progress_text(const Progress& progress, bool colour);

// Text from a file made safe for a terminal: control characters shown as their pictures.
std::string printable(const std::string& utf8);

}  // namespace record
