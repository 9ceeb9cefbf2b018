#include "host/record/paper_observer.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <random>

#include "machine/key_codes.h"

namespace record {

namespace {

bool is_marking_key(uint16_t key) {
  return key == kKeyF1 || key == kKeyA || key == kKeyShiftA || key == kKeySpace;
}

bool is_help_key(uint16_t key) {
  return key == kKeyF2 || key == kKeyHelp;
}

bool is_new_paper_key(uint16_t key) {
  return key == kKeyF9 || key == kKeyTab || key == kKeyF6 || key == kKeyF7 || key == kKeyF8;
}

std::string absolute(const std::string& path) {
  std::error_code error;
  const std::filesystem::path full = std::filesystem::absolute(path, error);
  return error ? path : full.lexically_normal().string();
}

int64_t system_clock() {
  return static_cast<int64_t>(std::time(nullptr));
}

}  // namespace

PaperObserver::PaperObserver(std::string bank_path, std::string frontend, Sink sink)
    : bank_path_(std::move(bank_path)),
      frontend_(std::move(frontend)),
      sink_(std::move(sink)),
      clock_(system_clock),
      snapshot_(std::make_unique<machine::DisplaySnapshot>()) {}

void PaperObserver::set_review(std::string original_path, const BankVariants& original,
                               std::array<std::vector<int>, kQuestions> variant_map) {
  review_ = true;
  original_path_ = std::move(original_path);
  original_ = original;
  variant_map_ = std::move(variant_map);
}

bool PaperObserver::is_bank(const machine::FileRecord& files, uint32_t open) {
  const auto known = bank_opens_.find(open);
  if (known != bank_opens_.end()) return known->second;
  const machine::FileOpen* file = nullptr;
  if (open < files.opens().size()) {
    file = &files.opens()[open];
  } else if (files.open_count() > 0 && open == files.open_count() - 1) {
    file = files.last_open();
  }
  std::error_code error;
  const bool bank = file && !file->host_path.empty() &&
                    std::filesystem::equivalent(file->host_path, bank_path_, error);
  bank_opens_[open] = bank;
  return bank;
}

void PaperObserver::key_typed(uint16_t key_code) {
  keys_.push_back(key_code);
}

const BankVariants* PaperObserver::bank() {
  if (!bank_loaded_) {
    bank_loaded_ = true;
    bank_ = load_bank_variants(bank_path_);
  }
  return bank_ ? &*bank_ : nullptr;
}

void PaperObserver::new_paper() {
  std::random_device random;
  char id[48];
  std::snprintf(id, sizeof id, "p-%lld-%08x", static_cast<long long>(clock_()),
                static_cast<unsigned>(random()));
  paper_id_ = id;
  shown_.fill(std::nullopt);
  help_chosen_.fill(std::nullopt);
  last_marked_.reset();
}

void PaperObserver::waiting(machine::Machine& machine) {
  // What the program read of the bank since it last waited, from the machine's record of its
  // files.
  const machine::FileRecord& files = machine.file_record();
  if (files.access_count() != seen_accesses_) {
    for (const machine::FileAccess& access : files.accesses_since(seen_accesses_)) {
      if (access.op == machine::FileOp::read && is_bank(files, access.open)) {
        reads_.push_back(access.position);
      }
    }
    seen_accesses_ = files.access_count();
  }
  // Only a marking, Help or a new paper needs a look at the screen; between them the program
  // only reads the question it shows next, which the bank's own index tells from the position.
  if (keys_.empty() && reads_.empty()) return;
  bool look_at_screen = paper_id_.empty();
  for (uint16_t key : keys_) {
    if (is_new_paper_key(key)) {
      new_paper();
    } else if (is_marking_key(key) || is_help_key(key)) {
      look_at_screen = true;
    }
  }
  if (paper_id_.empty()) new_paper();
  // The question shown now was read just before the program waited: the last read at the start
  // of a variant's lines names it (the loader's reads of the whole bank come before).
  if (!reads_.empty() && bank()) {
    for (auto it = reads_.rbegin(); it != reads_.rend(); ++it) {
      if (*it % 42 != 0) continue;
      const auto found = bank_->by_header_line.find(static_cast<int>(*it / 42));
      if (found != bank_->by_header_line.end()) {
        shown_[static_cast<size_t>(found->second.first)] = found->second.second;
        break;
      }
    }
  }
  if (look_at_screen) {
    machine.snapshot(*snapshot_);
    const Sheet sheet = read_sheet(*snapshot_);
    if (sheet.shown) look(sheet);
  }
  keys_.clear();
  reads_.clear();
}

void PaperObserver::look(const Sheet& sheet) {
  bool marking = false;
  bool help = false;
  for (uint16_t key : keys_) {
    if (is_new_paper_key(key)) {
      marking = help = false;
    } else if (is_marking_key(key)) {
      marking = true;
    } else if (is_help_key(key)) {
      help = true;
    }
  }
  if (help && sheet.current >= 0 && !last_marked_) {
    const size_t q = static_cast<size_t>(sheet.current);
    if (!help_chosen_[q]) help_chosen_[q] = read_row(sheet.rows[q], true, -1).chosen;
  }
  if (marking && sheet.verdict) record_marking(sheet);
}

void PaperObserver::record_marking(const Sheet& sheet) {
  const BankVariants* variants = bank();
  PaperRecord paper;
  paper.time = format_iso_time(clock_());
  paper.unix_time = clock_();
  paper.bank_path = absolute(review_ ? original_path_ : bank_path_);
  paper.bank_title = sheet.title;
  paper.mode = sheet.mode < 0 ? 0 : sheet.mode;
  paper.paper = paper_id_;
  paper.frontend = frontend_;
  paper.review = review_;
  paper.regulations = sheet.regulations < 0 ? 0 : sheet.regulations;
  paper.engineering = sheet.engineering < 0 ? 0 : sheet.engineering;
  paper.passed = sheet.passed;
  std::array<int, kQuestions> chosen{};
  for (size_t q = 0; q < kQuestions; ++q) {
    QuestionRecord& out = paper.questions[q];
    out.number = static_cast<int>(q) + 1;
    int bank_answer = -1;
    if (shown_[q] && variants) {
      const int v = *shown_[q];
      const Variant& variant = variants->questions[q][static_cast<size_t>(v)];
      bank_answer = variant.answer;
      if (review_) {
        // The composed bank's variant stands for one of the user's own.
        const std::vector<int>& map = variant_map_[q];
        const int original = static_cast<size_t>(v) < map.size() ? map[static_cast<size_t>(v)] : 0;
        if (original > 0 && original_ &&
            static_cast<size_t>(original) <= original_->questions[q].size()) {
          out.variant = original;
          out.variant_id = original_->questions[q][static_cast<size_t>(original - 1)].id;
        }
      } else {
        out.variant = v + 1;
        out.variant_id = variant.id;
      }
    }
    const RowReading reading =
        read_row(sheet.rows[q], static_cast<int>(q) == sheet.current, bank_answer);
    out.chosen = reading.chosen;
    out.correct = reading.correct;
    out.right = reading.right;
    chosen[q] = reading.chosen;
    // Shown by Help before it was answered: unanswered then, or answered otherwise since.
    if (help_chosen_[q] && (*help_chosen_[q] == 0 || *help_chosen_[q] != reading.chosen)) {
      out.revealed = true;
    }
    // Marked again: every correct answer stood on the sheet, so a changed answer was revealed.
    if (last_marked_ && (*last_marked_)[q] != reading.chosen) out.revealed = true;
  }
  if (last_marked_ && *last_marked_ == chosen) return;  // marked again, nothing changed
  last_marked_ = chosen;
  sink_(paper);
}

}  // namespace record
