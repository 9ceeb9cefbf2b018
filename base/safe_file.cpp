#include "base/safe_file.h"

#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace safe_file {

namespace {

constexpr size_t kBufferSize = 64 * 1024;
// ".", the cut name, "." and six random characters.
constexpr long kTemporaryExtra = 8;

bool same_file(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The standard output or error when `st` is the same file, or -1.
int standard_descriptor_of(const struct stat& st) {
  for (int fd : {STDOUT_FILENO, STDERR_FILENO}) {
    struct stat own;
    if (fstat(fd, &own) == 0 && same_file(own, st)) {
      const int flags = fcntl(fd, F_GETFL);
      if (flags >= 0 && (flags & O_ACCMODE) != O_RDONLY) return fd;
    }
  }
  return -1;
}

const char* kind_of(mode_t mode) {
  if (S_ISDIR(mode)) return "it is a folder";
  if (S_ISCHR(mode)) return "it is a device, not a file";
  if (S_ISBLK(mode)) return "it is a block device, not a file";
  if (S_ISFIFO(mode)) return "it is a FIFO, not a file";
  if (S_ISSOCK(mode)) return "it is a socket, not a file";
  return "it is not a regular file";
}

// Fills `bytes` from the system's random source; false when it has none to give at once.
bool system_random(unsigned char* bytes, size_t size) {
#ifdef __EMSCRIPTEN__
  // WebAssembly's C library has getentropy (the host's crypto source) and no getrandom.
  return getentropy(bytes, size) == 0;
#else
  return getrandom(bytes, size, GRND_NONBLOCK) == static_cast<ssize_t>(size);
#endif
}

// Six characters for a temporary name, from the system's random source (the time and the process
// when that fails: the name is only a guess, the exclusive creation is what makes it safe).
std::string random_suffix() {
  static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char bytes[6];
  if (!system_random(bytes, sizeof bytes)) {
    uint64_t seed = static_cast<uint64_t>(std::time(nullptr)) ^
                    (static_cast<uint64_t>(getpid()) << 16) ^
                    static_cast<uint64_t>(reinterpret_cast<uintptr_t>(&bytes));
    for (unsigned char& b : bytes) {
      seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
      b = static_cast<unsigned char>(seed >> 33);
    }
  }
  std::string suffix;
  for (unsigned char b : bytes) suffix += kChars[b % (sizeof kChars - 1)];
  return suffix;
}

void split(const std::string& path, std::string& folder, std::string& base) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    // Built, not assigned from a literal, which GCC 12 at -O3 takes for an overlapping copy.
    folder = std::string(1, '.');
    base = path;
  } else {
    folder = slash == 0 ? "/" : path.substr(0, slash);
    base = path.substr(slash + 1);
  }
}

// Publishes `from` as `to` unless something has that name already (a C library without
// renameat2's flag, as WebAssembly's, takes the hard link at once).
int rename_without_replacing(const char* from, const char* to) {
#ifdef RENAME_NOREPLACE
  if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
  // A file system without the flag: a hard link is just as exclusive.
  if (link(from, to) != 0) return errno;
  unlink(from);
  return 0;
}

}  // namespace

Output::~Output() {
  discard();
}

bool Output::refuse(const std::string& reason, int error_number, std::string& error) {
  discard();
  errno_ = error_number;
  error = "cannot write " + path_ + ": " + reason;
  return false;
}

bool Output::fail(int error_number) {
  if (errno_ == 0) errno_ = error_number;
  return false;
}

bool Output::begin_temporary(const std::string& folder, const std::string& base,
                             std::string& error) {
  // The temporary name fits where the target's name fits: the target's name is cut for it.
  long name_max = pathconf(folder.c_str(), _PC_NAME_MAX);
  if (name_max <= 0) name_max = NAME_MAX;
  const size_t keep =
      name_max > kTemporaryExtra ? static_cast<size_t>(name_max - kTemporaryExtra) : 0;
  const std::string stem = (folder == "/" ? "/" : folder + "/") + "." +
                           base.substr(0, std::min(keep, base.size())) + ".";
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = stem + random_suffix();
    // O_EXCL with O_CREAT never follows a symbolic link at the name; the mode is the usual one
    // for a new file (0666 less the umask).
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) {
      fd_ = fd;
      temporary_ = name;
      return true;
    }
    if (errno != EEXIST) return refuse(std::strerror(errno), errno, error);
  }
  return refuse("no free temporary name beside it", EEXIST, error);
}

bool Output::open(const std::string& path, Special special, std::string& error) {
  discard();
  errno_ = 0;
  path_ = path;
  if (path.empty()) return refuse("no file name", ENOENT, error);
  struct stat st;
  if (stat(path.c_str(), &st) != 0) {
    if (errno != ENOENT) return refuse(std::strerror(errno), errno, error);
    struct stat link;
    if (lstat(path.c_str(), &link) == 0) {
      return refuse("it is a symbolic link to nothing", ENOENT, error);
    }
    std::string folder, base;
    split(path, folder, base);
    if (base.empty()) return refuse(kind_of(S_IFDIR), EISDIR, error);
    target_ = path;
    return begin_temporary(folder, base, error);
  }
  if (S_ISDIR(st.st_mode)) return refuse(kind_of(st.st_mode), EISDIR, error);
  const bool special_file = S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode);
  if (!S_ISREG(st.st_mode) && (!special_file || special == Special::refuse) &&
      !(special == Special::write_through && standard_descriptor_of(st) >= 0)) {
    return refuse(kind_of(st.st_mode), EINVAL, error);
  }
  // The program's own standard output or error (`/dev/stdout`, or its file by name): written
  // through that descriptor, so that an appending redirection keeps what it had.
  if (const int own = standard_descriptor_of(st); own >= 0) {
    fd_ = fcntl(own, F_DUPFD_CLOEXEC, 3);
    if (fd_ < 0) return refuse(std::strerror(errno), errno, error);
    return true;
  }
  if (special_file) {
    fd_ = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0) return refuse(std::strerror(errno), errno, error);
    return true;
  }
  // A regular file: replaced in its own folder, through any symbolic links that name it.
  std::string real = path;
  if (char* resolved = realpath(path.c_str(), nullptr)) {
    real = resolved;
    std::free(resolved);
  }
  std::string folder, base;
  split(real, folder, base);
  target_ = real;
  if (!begin_temporary(folder, base, error)) return false;
  // The replaced file's owner (where the system lets us) and mode, in that order: a change of
  // owner clears the set-id bits.
  if (st.st_uid != geteuid() || st.st_gid != getegid()) {
    if (fchown(fd_, st.st_uid, st.st_gid) != 0) {
      // Kept as the writer's: the replaced file's owner is not ours to give.
    }
  }
  if (fchmod(fd_, st.st_mode & 07777) != 0) return refuse(std::strerror(errno), errno, error);
  return true;
}

bool Output::open_new(const std::string& path, std::string& error) {
  discard();
  errno_ = 0;
  path_ = path;
  struct stat link;
  if (lstat(path.c_str(), &link) == 0) return refuse("it exists already", EEXIST, error);
  std::string folder, base;
  split(path, folder, base);
  if (base.empty()) return refuse(kind_of(S_IFDIR), EISDIR, error);
  target_ = path;
  keep_target_ = true;
  return begin_temporary(folder, base, error);
}

bool Output::open_standard_output(std::string& error) {
  discard();
  errno_ = 0;
  path_ = "standard output";
  fd_ = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
#ifdef __EMSCRIPTEN__
  // Under Node a WebAssembly program can write to its standard output but neither duplicate nor
  // inspect it: the output writes to descriptor 1 itself then, and leaves it open.
  if (fd_ < 0 && ::write(STDOUT_FILENO, "", 0) == 0) {
    fd_ = STDOUT_FILENO;
    borrowed_fd_ = true;
  }
#endif
  if (fd_ < 0) return refuse(std::strerror(errno), errno, error);
  return true;
}

bool Output::write(std::string_view bytes) {
  if (fd_ < 0 || errno_ != 0) return false;
  buffer_.append(bytes.data(), bytes.size());
  if (buffer_.size() >= kBufferSize) return flush();
  return true;
}

bool Output::flush() {
  if (fd_ < 0 || errno_ != 0) return false;
  size_t done = 0;
  while (done < buffer_.size()) {
    const ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      buffer_.clear();
      return fail(errno);
    }
    done += static_cast<size_t>(n);
  }
  buffer_.clear();
  return true;
}

bool Output::commit(std::string& error) {
  if (fd_ < 0) return refuse(errno_ != 0 ? std::strerror(errno_) : "not open", errno_, error);
  flush();
  if (!temporary_.empty() && errno_ == 0 && fsync(fd_) != 0) fail(errno);
  const int fd = fd_;
  fd_ = -1;
  if (!borrowed_fd_ && ::close(fd) != 0 && errno != EINTR) fail(errno);
  borrowed_fd_ = false;
  if (errno_ != 0) return refuse(std::strerror(errno_), errno_, error);
  if (temporary_.empty()) return true;
  int moved = 0;
  if (keep_target_) {
    moved = rename_without_replacing(temporary_.c_str(), target_.c_str());
  } else if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
    moved = errno;
  }
  if (moved != 0) {
    return refuse(moved == EEXIST ? "it exists already" : std::strerror(moved), moved, error);
  }
  temporary_.clear();
  return true;
}

void Output::discard() {
  if (fd_ >= 0 && !borrowed_fd_) ::close(fd_);
  fd_ = -1;
  borrowed_fd_ = false;
  if (!temporary_.empty()) unlink(temporary_.c_str());
  temporary_.clear();
  target_.clear();
  keep_target_ = false;
  buffer_.clear();
}

bool write_file(const std::string& path, std::string_view contents, Special special,
                std::string& error) {
  Output out;
  if (!out.open(path, special, error)) return false;
  out.write(contents);
  return out.commit(error);
}

}  // namespace safe_file
