/*
 * Settles where the history is kept and appends each paper the observer reports to it as JSON. A
 * failed write is remembered and not passed on to the observer, so later papers are still tried.
 */
#include "host/record/recorder.h"

#include <cstdlib>
#include <filesystem>

#include "host/record/append_file.h"

namespace record {

std::optional<std::string> history_path(const std::optional<std::string>& option,
                                        bool keeps_users_record) {
  if (option) {
    if (*option == "off") return std::nullopt;
    return *option;
  }
  if (!keeps_users_record) return std::nullopt;
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state && state[0] == '/') return std::string(state) + "/drel/history.jsonl";
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::string(home) + "/.local/state/drel/history.jsonl";
  return std::nullopt;
}

// The callback holds this, so the Recorder must stay at the same address for as long as its
// observer is in use.
Recorder::Recorder(std::string history_path, std::string bank_path, std::string frontend)
    : path_(std::move(history_path)),
      observer_(std::make_unique<PaperObserver>(std::move(bank_path), std::move(frontend),
                                                [this](const PaperRecord& p) { add(p); })) {}

void Recorder::add(const PaperRecord& paper) {
  std::string error;
  const std::string folder = std::filesystem::path(path_).parent_path().string();
  // A path without a folder part needs none made. Only the first error is kept, while written_
  // goes on counting later successes.
  if (!folder.empty() && !std::filesystem::is_directory(folder) &&
      !safe_file::make_private_folders(folder, error)) {
    if (error_.empty()) error_ = "cannot write " + path_ + ": " + error;
    return;
  }
  if (safe_file::append_file(path_, to_json_line(paper), error)) {
    ++written_;
  } else if (error_.empty()) {
    error_ = error;
  }
}

}  // namespace record
