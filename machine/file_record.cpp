/*
 * Logs a run's opens and accesses in bounded space, tying an access to its open through the number
 * last stored for its handle.
 */
#include "machine/file_record.h"

namespace machine {

void FileRecord::clear() {
  *this = FileRecord{};
}

void FileRecord::note_open(FileOpen open) {
  const auto number = static_cast<uint32_t>(open_count_++);
  if (open.opened() && static_cast<size_t>(open.handle) < kHandles) {
    open_of_handle_[static_cast<size_t>(open.handle)] = number;
  }
  // Copied, because `open` is moved from below; past the limit an open still counts and becomes
  // last_open_.
  if (opens_.size() < kMaxOpens) opens_.push_back(open);
  last_open_ = std::move(open);
}

void FileRecord::note_access(FileOp op, uint16_t handle, uint32_t position, uint32_t bytes) {
  const FileAccess access{op, handle, handle < kHandles ? open_of_handle_[handle] : 0, position,
                          bytes};
  if (accesses_.size() < kMaxAccesses) {
    accesses_.push_back(access);
  } else {
    // Access n lives in slot n % kMaxAccesses, so number 16384 overwrites number 0.
    accesses_[access_count_ % kMaxAccesses] = access;
  }
  ++access_count_;
}

std::vector<FileAccess> FileRecord::accesses_since(uint64_t first) const {
  // After 16385 accesses this is 1, the oldest still kept.
  const uint64_t oldest = access_count_ - accesses_.size();
  if (first < oldest) first = oldest;
  std::vector<FileAccess> out;
  // A `first` past the count would wrap the unsigned subtraction, so it reserves nothing.
  out.reserve(static_cast<size_t>(access_count_ > first ? access_count_ - first : 0));
  for (uint64_t n = first; n < access_count_; ++n) {
    out.push_back(accesses_[n % kMaxAccesses]);
  }
  return out;
}

}  // namespace machine
