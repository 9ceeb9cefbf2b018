// Watches a run of the drill and makes one record each time it marks a paper: the marked sheet
// read off the screen when the program next waits for a key, the keys typed since (which tell a
// marking, Help and a new paper apart from other changes), and which variant of each question
// the program showed, from the bank file positions it read the question's lines from.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/record/bank_variants.h"
#include "host/record/paper_record.h"
#include "host/record/sheet_reader.h"
#include "machine/machine.h"

namespace record {

class PaperObserver : public machine::RunObserver {
 public:
  using Sink = std::function<void(const PaperRecord&)>;
  // bank_path: the host path of the bank the program reads; frontend names the front end.
  PaperObserver(std::string bank_path, std::string frontend, Sink sink);

  // A paper that drel --review composed: recorded as of the user's own bank, whose path and
  // variants the composed bank's variants stand for (index by question of the original's
  // 1-based variant, per composed variant).
  void set_review(std::string original_path, const BankVariants& original,
                  std::array<std::vector<int>, kQuestions> variant_map);

  void key_typed(uint16_t key_code) override;
  void waiting(machine::Machine& machine) override;

  // Where each record goes from now on.
  void set_sink(Sink sink) { sink_ = std::move(sink); }

  // Seconds since 1970 of "now" (a test fixes it).
  void set_clock(std::function<int64_t()> clock) { clock_ = std::move(clock); }

 private:
  void new_paper();
  void look(const Sheet& sheet);
  void record_marking(const Sheet& sheet);
  const BankVariants* bank();
  bool is_bank(const machine::FileRecord& files, uint32_t open);

  std::string bank_path_;
  std::string frontend_;
  Sink sink_;
  std::function<int64_t()> clock_;
  std::optional<BankVariants> bank_;
  bool bank_loaded_ = false;

  bool review_ = false;
  std::string original_path_;
  std::optional<BankVariants> original_;
  std::array<std::vector<int>, kQuestions> variant_map_{};

  uint64_t seen_accesses_ = 0;                     // of the machine's record of files
  std::unordered_map<uint32_t, bool> bank_opens_;  // which opens were of the bank
  std::vector<uint16_t> keys_;                     // typed since the program last waited
  std::unique_ptr<machine::DisplaySnapshot> snapshot_;

  // The paper on the sheet now.
  std::string paper_id_;
  std::array<std::optional<int>, kQuestions> shown_{};        // 0-based variant the program read
  std::array<std::optional<int>, kQuestions> help_chosen_{};  // answer chosen when Help showed
  std::optional<std::array<int, kQuestions>> last_marked_;    // answers at the last marking
  std::vector<int64_t> reads_;  // bank file positions read since the program last waited
};

}  // namespace record
