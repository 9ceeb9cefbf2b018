// drel --progress and the preparation of drel --review: what they read of the record and the
// bank, and the review paper's bank in a private temporary folder.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "host/record/bank_variants.h"
#include "host/record/paper_record.h"
#include "host/record/record_xapi.h"

namespace record {

// The bank's path as the record names it: absolute, without "." and "..".
std::string record_bank_path(const std::string& host_path);

// How --progress prints: the progress as text or JSON, or the records themselves for a school,
// as CSV (a row per question of every marked paper) or as xAPI statements.
enum class ProgressFormat { text, json, csv, xapi };

// --format's value ("text", "json", "csv" or "xapi") as a ProgressFormat.
ProgressFormat progress_format(const std::string& name);

// Prints the progress of the record at `history` (of the bank `bank_path` when `one_bank`), the
// xAPI statements with `actor` as the learner. Returns drel's exit status: 0, or 5 when standard
// output could not be written, or 2 when the history cannot be read. Warnings about damaged
// lines go to standard error.
int print_progress(const std::string& history, const std::string& bank_path, bool one_bank,
                   ProgressFormat format, const XapiActor* actor);

// A review paper's bank, written into a private temporary folder and removed with the object.
class ReviewPaper {
 public:
  ReviewPaper() = default;
  ~ReviewPaper();
  ReviewPaper(const ReviewPaper&) = delete;
  ReviewPaper& operator=(const ReviewPaper&) = delete;

  // Composes the review of the bank at `bank_path` from the record at `history` (none: no
  // record, every question gets its first variant). False with error set.
  // With `any_bank` the record's papers of every bank count, matched by their variants' ids.
  bool prepare(const std::optional<std::string>& history, const std::string& bank_path,
               std::string& error, bool any_bank = false);

  const std::string& path() const { return path_; }  // the composed bank
  const BankVariants& original() const { return original_; }
  const std::array<std::vector<int>, kQuestions>& variant_map() const { return variant_map_; }

 private:
  std::string folder_;
  std::string path_;
  BankVariants original_;
  std::array<std::vector<int>, kQuestions> variant_map_{};
};

}  // namespace record
