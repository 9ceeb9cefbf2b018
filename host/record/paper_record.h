// One marked paper as the learner's record keeps it: one JSON object on one line (JSON Lines),
// appended to the history file each time the drill marks a paper. The reader is what every tool
// of the record (progress, review, exports) reads the history with.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace record {

inline constexpr int kQuestions = 24;
inline constexpr int kRegulationQuestions = 12;
inline constexpr int kFormatVersion = 1;

struct QuestionRecord {
  int number = 0;                         // 1 to 24
  std::optional<int> variant;             // 1-based as in the bank file; none if never shown
  std::optional<std::string> variant_id;  // hash of the variant's own lines (16 hex digits)
  int chosen = 0;                         // 0 none, 1 to 4
  int correct = 0;                        // 0 (the variant has none) to 4
  bool right = false;
  bool revealed = false;  // its correct answer was shown by Help before it was answered
};

struct PaperRecord {
  std::string time;       // ISO 8601 with the offset of local time: 2027-01-08T21:05:09+09:00
  int64_t unix_time = 0;  // the same instant (not stored: read from `time`)
  std::string bank_path;  // the bank's host path, absolute
  std::string bank_title;
  int mode = 0;          // 0 examination, n practice set n
  std::string paper;     // the same for every marking of one paper
  std::string frontend;  // terminal, window, headless or page
  bool review = false;   // a paper that drel --review composed
  std::array<QuestionRecord, kQuestions> questions{};
  int regulations = 0;  // right answers of questions 1-12, as the drill counted them
  int engineering = 0;  // of questions 13-24
  bool passed = false;
};

// The record as one line of JSON, ended by '\n'. Text that is not UTF-8 is written with U+FFFD.
std::string to_json_line(const PaperRecord& paper);

// One line of the history; nullopt with *why set when it is not a record.
std::optional<PaperRecord> parse_record(std::string_view line, std::string* why);

struct History {
  std::vector<PaperRecord> records;  // in the file's order
  // One per line that is not a record ("line 12: why"); such lines are skipped, never removed.
  std::vector<std::string> warnings;
};

// Every record of a history's text (empty lines are skipped silently).
History parse_history(std::string_view text);

// Every record of a history file. A file that does not exist is an empty history; a file that
// cannot be read gives false with *error set.
bool read_history_file(const std::string& path, History& history, std::string* error);

// Seconds since 1970 of an ISO 8601 time with an offset (or Z); nullopt when malformed.
std::optional<int64_t> parse_iso_time(std::string_view text);
// The ISO 8601 form of a time in the local time zone, with its offset.
std::string format_iso_time(int64_t unix_time);

}  // namespace record
