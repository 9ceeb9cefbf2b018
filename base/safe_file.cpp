#include "base/safe_file.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdio.h>
#include <sys/random.h>
#include <sys/stat.h>
#ifndef __EMSCRIPTEN__
#include <sys/xattr.h>
#endif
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

// Publishes `from` as `to` in the folder `dir` unless something has that name already (a C
// library without renameat2's flag, as WebAssembly's, takes the hard link at once).
int rename_without_replacing(int dir, const char* from, const char* to) {
#ifdef RENAME_NOREPLACE
  if (renameat2(dir, from, dir, to, RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
  // A file system without the flag: a hard link is just as exclusive.
  if (linkat(dir, from, dir, to, 0) != 0) return errno;
  unlinkat(dir, from, 0);
  return 0;
}

int open_folder(const std::string& folder) {
#if defined(O_PATH) && !defined(__EMSCRIPTEN__)
  return ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
#else
  return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
#endif
}

// Why a file cannot be made in `folder`: the folder's fault where it may not be written.
std::string folder_fault(const std::string& folder, int error_number) {
  if (error_number == EACCES || error_number == EPERM || error_number == EROFS) {
    return "its folder " + folder + " cannot be written: " + std::strerror(error_number);
  }
  return std::strerror(error_number);
}

// The temporary files that a signal ending the program removes: each its folder's descriptor
// and its name there, so that the removal needs no memory and no path that may have moved.
struct TemporarySlot {
  volatile sig_atomic_t used;
  int folder_fd;
  char name[NAME_MAX + 1];
};
constexpr int kSlots = 16;
TemporarySlot g_temporaries[kSlots];

// Every catchable signal whose default action ends the program.
constexpr int kEndingSignals[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGILL,    SIGTRAP, SIGABRT,
                                  SIGBUS,  SIGFPE,  SIGUSR1, SIGSEGV,   SIGUSR2, SIGPIPE,
                                  SIGALRM, SIGTERM, SIGXCPU, SIGVTALRM, SIGPROF, SIGSYS};

void on_ending_signal(int sig) {
  remove_temporaries();
  signal(sig, SIG_DFL);
  raise(sig);
}

// Installs on_ending_signal where a signal still has its default action (a front end that
// handles a signal itself removes the temporary files in its own handler).
void remove_temporaries_on_signals() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  for (int sig : kEndingSignals) {
    struct sigaction now;
    if (sigaction(sig, nullptr, &now) != 0 || now.sa_handler != SIG_DFL ||
        (now.sa_flags & SA_SIGINFO)) {
      continue;
    }
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = on_ending_signal;
    sigemptyset(&sa.sa_mask);
    sigaction(sig, &sa, nullptr);
  }
}

int hold_temporary(int folder_fd, const std::string& name) {
  if (name.size() > NAME_MAX) return -1;
  for (int i = 0; i < kSlots; ++i) {
    TemporarySlot& slot = g_temporaries[i];
    if (slot.used) continue;
    slot.folder_fd = folder_fd;
    std::memcpy(slot.name, name.data(), name.size());
    slot.name[name.size()] = '\0';
    slot.used = 1;
    remove_temporaries_on_signals();
    return i;
  }
  return -1;
}

void let_go_temporary(int slot) {
  if (slot >= 0 && slot < kSlots) g_temporaries[slot].used = 0;
}

// A name's path with its folder's links resolved (the name itself as it is).
std::string resolved_name(const std::string& path) {
  std::string folder, base;
  split(path, folder, base);
  char* real = realpath(folder.c_str(), nullptr);
  if (real == nullptr) return path;
  std::string out = real;
  std::free(real);
  return (out == "/" ? out : out + "/") + base;
}

}  // namespace

void remove_temporaries() {
  for (TemporarySlot& slot : g_temporaries) {
    if (!slot.used) continue;
    unlinkat(slot.folder_fd, slot.name, 0);
    slot.used = 0;
  }
}

bool same_file(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  const bool a_exists = stat(a.c_str(), &sa) == 0, b_exists = stat(b.c_str(), &sb) == 0;
  if (a_exists && b_exists) {
    return S_ISREG(sa.st_mode) && S_ISREG(sb.st_mode) && same_file(sa, sb);
  }
  if (a_exists || b_exists) return false;
  return resolved_name(a) == resolved_name(b);
}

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
  folder_fd_ = open_folder(folder);
  if (folder_fd_ < 0) return refuse(folder_fault(folder, errno), errno, error);
  folder_ = folder;
  base_ = base;
  // The temporary name fits where the target's name fits: the target's name is cut for it.
  long name_max = pathconf(folder.c_str(), _PC_NAME_MAX);
  if (name_max <= 0) name_max = NAME_MAX;
  const size_t keep =
      name_max > kTemporaryExtra ? static_cast<size_t>(name_max - kTemporaryExtra) : 0;
  const std::string stem = "." + base.substr(0, std::min(keep, base.size())) + ".";
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = stem + random_suffix();
    // O_EXCL with O_CREAT never follows a symbolic link at the name; the mode is the usual one
    // for a new file (0666 less the umask).
    const int fd = openat(folder_fd_, name.c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) {
      fd_ = fd;
      temporary_ = name;
      slot_ = hold_temporary(folder_fd_, name);
      return true;
    }
    if (errno != EEXIST) return refuse(folder_fault(folder, errno), errno, error);
  }
  return refuse("no free temporary name beside it", EEXIST, error);
}

bool Output::keep_attributes(const std::string& from, std::string& error) {
#ifdef __EMSCRIPTEN__
  (void)from;
  (void)error;
  return true;
#else
  // Extended attributes, and so the ACL (system.posix_acl_access): the security and trusted
  // ones are the system's to set, and are left to it.
  const ssize_t size = listxattr(from.c_str(), nullptr, 0);
  if (size <= 0) return true;
  std::string names(static_cast<size_t>(size), '\0');
  const ssize_t got = listxattr(from.c_str(), names.data(), names.size());
  if (got <= 0) return true;
  names.resize(static_cast<size_t>(got));
  for (size_t at = 0; at < names.size();) {
    const std::string name = names.c_str() + at;
    at += name.size() + 1;
    if (name.empty() || name.rfind("security.", 0) == 0 || name.rfind("trusted.", 0) == 0) {
      continue;
    }
    const ssize_t value_size = getxattr(from.c_str(), name.c_str(), nullptr, 0);
    if (value_size < 0) continue;
    std::string value(static_cast<size_t>(value_size), '\0');
    const ssize_t value_got = getxattr(from.c_str(), name.c_str(), value.data(), value.size());
    if (value_got < 0) continue;
    if (fsetxattr(fd_, name.c_str(), value.data(), static_cast<size_t>(value_got), 0) != 0) {
      const int why = errno;
      return refuse("its extended attribute " + name + " cannot be kept: " + std::strerror(why),
                    why, error);
    }
  }
  return true;
#endif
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
  // A regular file: replaced in its own folder, through any symbolic links that name it, where
  // the shell's `>` would write it and nothing of the file is lost.
  std::string real = path;
  if (char* resolved = realpath(path.c_str(), nullptr)) {
    real = resolved;
    std::free(resolved);
  }
#ifdef __EMSCRIPTEN__
  const int writable = access(real.c_str(), W_OK);
#else
  const int writable = faccessat(AT_FDCWD, real.c_str(), W_OK, AT_EACCESS);
#endif
  if (writable != 0) return refuse(std::strerror(errno), errno, error);
  if (st.st_nlink > 1) {
    return refuse("it has " + std::to_string(st.st_nlink) +
                      " names (hard links), from which a new file in its place would part it",
                  EMLINK, error);
  }
  std::string folder, base;
  split(real, folder, base);
  target_ = real;
  if (!begin_temporary(folder, base, error)) return false;
  // The replaced file's owner and mode, in that order (a change of owner clears the set-id bits);
  // a file of another owner or group that we cannot give it would change hands.
  if ((st.st_uid != geteuid() || st.st_gid != getegid()) &&
      fchown(fd_, st.st_uid, st.st_gid) != 0) {
    return refuse(
        "it belongs to another user or group, which a new file in its place would not keep", EPERM,
        error);
  }
  if (fchmod(fd_, st.st_mode & 07777) != 0) return refuse(std::strerror(errno), errno, error);
  return keep_attributes(real, error);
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
  if (!begin_temporary(folder, base, error)) return false;
  keep_target_ = true;
  return true;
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
  // The folder must still be where the target is named: a folder moved or replaced meanwhile
  // would have the file land where nobody asked for it.
  struct stat named, held;
  if (stat(folder_.c_str(), &named) != 0 || fstat(folder_fd_, &held) != 0 ||
      !same_file(named, held)) {
    return refuse("its folder " + folder_ + " was moved or replaced while it was written", ENOENT,
                  error);
  }
  int moved = 0;
  if (keep_target_) {
    moved = rename_without_replacing(folder_fd_, temporary_.c_str(), base_.c_str());
  } else if (renameat(folder_fd_, temporary_.c_str(), folder_fd_, base_.c_str()) != 0) {
    moved = errno;
  }
  if (moved != 0) {
    return refuse(moved == EEXIST ? "it exists already" : std::strerror(moved), moved, error);
  }
  temporary_.clear();
  discard();
  return true;
}

void Output::discard() {
  if (fd_ >= 0 && !borrowed_fd_) ::close(fd_);
  fd_ = -1;
  borrowed_fd_ = false;
  if (!temporary_.empty()) unlinkat(folder_fd_, temporary_.c_str(), 0);
  let_go_temporary(slot_);
  slot_ = -1;
  if (folder_fd_ >= 0) ::close(folder_fd_);
  folder_fd_ = -1;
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
