// The one way drel, drel-bank and the build-time generators write files.
//
// A regular file (or a name that is free) is written to a temporary file created exclusively in
// the target's folder and renamed over the target only when every byte is written and synced:
// a reader never sees half a file, a failed write leaves the old file as it was, a replaced file
// keeps its mode, and a symbolic link planted at the temporary name is never followed. A target
// that is a symbolic link to a regular file has that file replaced (the link stays). A target
// that is not a regular file is never replaced by one: a character device or a FIFO is written
// through when the caller allows it (`/dev/stdout`, `/dev/null`, a pipe), anything else (a
// folder, a block device, a socket) is refused. A target that is the same file as the program's
// own standard output or error is written through that descriptor, at its offset.
//
// A regular file is replaced only where the shell's `>` would write it and nothing of it is lost:
// one the user may not write is refused with the system's reason (as is a name in a folder the
// user may not write, which the message calls the folder's fault), its extended attributes (and
// so its ACL) are kept, and a file of more than one name (hard links) or of another owner, which
// a new file in its place would part from its other names or hand to the writer, is refused.
// The temporary file lives in the target's folder, held open, so that it is removed whatever
// happens to the folder's name meanwhile; a folder moved or replaced during the write is
// reported, and a signal that ends the program removes the temporary files first.
//
// The library depends on the C library and drel's exit statuses only, so that drel-bank can link
// it without any other layer of drel.
#pragma once

#include <string>
#include <string_view>

#include "base/exit_status.h"

namespace safe_file {

// The exit status of a program whose output could not be written (whatever else went wrong).
inline constexpr int kExitCannotWrite = host::kExitCannotWrite;

// What a target gets that is a character device or a FIFO.
enum class Special {
  write_through,  // written in place, as a shell's redirection would
  refuse,         // refused: only regular files are written
};

// A file being written. Bytes are buffered; nothing is in place until commit() succeeds, and an
// output that is destroyed without commit() is discarded (its temporary file removed).
class Output {
 public:
  Output() = default;
  ~Output();
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  // Opens `path` for writing. On failure returns false with error set to
  // "cannot write PATH: reason".
  bool open(const std::string& path, Special special, std::string& error);
  // Opens `path` for a file that nothing has that name yet; commit() fails (error_number()
  // EEXIST) when something took the name meanwhile, and never replaces it.
  bool open_new(const std::string& path, std::string& error);
  // Opens the program's standard output (written through).
  bool open_standard_output(std::string& error);
  // Adds bytes. False once a write has failed (the reason comes with commit()).
  bool write(std::string_view bytes);
  // Writes out what is buffered; false once a write has failed.
  bool flush();
  // Writes what is left and puts the file in place. False with error when any write failed or
  // the file could not be put in place; nothing of it is left behind then (a written-through
  // target keeps what reached it).
  bool commit(std::string& error);
  // Gives the output up: the temporary file goes, the target stays as it was.
  void discard();

  bool is_open() const { return fd_ >= 0; }
  // The reason (errno) of the last failure of open(), open_new() or commit().
  int error_number() const { return errno_; }
  const std::string& path() const { return path_; }

 private:
  bool begin_temporary(const std::string& folder, const std::string& base, std::string& error);
  bool keep_attributes(const std::string& from, std::string& error);
  bool fail(int error_number);
  bool refuse(const std::string& reason, int error_number, std::string& error);

  int fd_ = -1;
  bool borrowed_fd_ = false;  // fd_ is descriptor 1 itself, not a duplicate (left open)
  std::string path_;          // as the caller named it, for messages
  std::string target_;        // what the temporary file replaces ("" when written through)
  std::string folder_;        // the target's folder, by name, and held open:
  int folder_fd_ = -1;
  std::string base_;          // the target's name in it
  std::string temporary_;     // the temporary file's name in it ("" when written through)
  int slot_ = -1;             // its place among the temporary files a signal removes
  bool keep_target_ = false;  // publish without replacing anything that has the name meanwhile
  std::string buffer_;
  int errno_ = 0;  // the first failed write's reason
};

// True when `a` and `b` name the same file: the same device and inode, or, for a name that does
// not exist yet, the same path once its folder's links are resolved. A program checks its outputs
// against its inputs and against each other with it before it writes anything.
bool same_file(const std::string& a, const std::string& b);

// Removes every temporary file of an Output not yet committed or discarded. Async-signal-safe:
// for a handler of a signal that ends the program (Output installs one of its own, for the
// signals nobody handles, while a temporary file exists).
void remove_temporaries();

// Writes the whole of `contents` to `path` as Output does.
bool write_file(const std::string& path, std::string_view contents, Special special,
                std::string& error);

}  // namespace safe_file
