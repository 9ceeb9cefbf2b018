// The learner's record of one run: where the history file is, the observer that makes a record
// of each marked paper, and the first failure to add one (said when drel ends, with status 5;
// the drill itself goes on undisturbed).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "host/record/paper_observer.h"

namespace record {

// The history file: `option` as --history gave it ("off": none), else for a front end that
// keeps the user's record $XDG_STATE_HOME/drel/history.jsonl (~/.local/state/drel/ when
// XDG_STATE_HOME is not set or not absolute); none when there is no such place.
std::optional<std::string> history_path(const std::optional<std::string>& option,
                                        bool keeps_users_record);

class Recorder {
 public:
  Recorder(std::string history_path, std::string bank_path, std::string frontend);

  PaperObserver& observer() { return *observer_; }
  // "cannot write FILE: why" of the first record that could not be added, or empty.
  const std::string& error() const { return error_; }
  int written() const { return written_; }

 private:
  void add(const PaperRecord& paper);

  std::string path_;
  std::unique_ptr<PaperObserver> observer_;
  std::string error_;
  int written_ = 0;
};

}  // namespace record
