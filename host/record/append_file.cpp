#include "host/record/append_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace safe_file {

namespace {

bool fail(const std::string& path, const std::string& reason, std::string& error) {
  error = "cannot write " + path + ": " + reason;
  return false;
}

}  // namespace

bool append_file(const std::string& path, std::string_view bytes, std::string& error) {
  // The record grows by appending, not through the writer that renames a new file over the old:
  // a rename would drop the lines another drel appends meanwhile. The same refusals hold (no
  // symbolic link, nothing but a regular file, failures reported).
  // O_NONBLOCK: opening a FIFO planted at the name must not hang; it is refused below.
  const int flags = O_WRONLY | O_APPEND | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;
  const int fd = ::open(path.c_str(), flags | O_CREAT, 0600);  // appends beside the safe writer
  if (fd < 0) {
    const int e = errno;
    struct stat st {};
    if (e == ELOOP && ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
      return fail(path, "it is a symbolic link", error);
    }
    return fail(path, std::strerror(e), error);
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return fail(path, "not a regular file", error);
  }
  while (::flock(fd, LOCK_EX) != 0) {
    if (errno != EINTR) {
      const int e = errno;
      ::close(fd);
      return fail(path, std::strerror(e), error);
    }
  }
  // Under the lock: where the file ends before this line, to cut a half-written line off again.
  if (::fstat(fd, &st) != 0) {
    const int e = errno;
    ::close(fd);
    return fail(path, std::strerror(e), error);
  }
  const off_t before = st.st_size;
  size_t done = 0;
  int e = 0;
  while (done < bytes.size()) {
    const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      e = put < 0 ? errno : ENOSPC;
      break;
    }
    done += static_cast<size_t>(put);
  }
  if (e == 0 && ::fsync(fd) != 0) e = errno;
  if (e != 0) {
    if (done > 0 && ::ftruncate(fd, before) == 0) ::fsync(fd);
    ::close(fd);
    return fail(path, std::strerror(e), error);
  }
  if (::close(fd) != 0) return fail(path, std::strerror(errno), error);
  return true;
}

bool make_private_folders(const std::string& path, std::string& error) {
  if (path.empty()) return true;
  std::string prefix;
  size_t at = 0;
  while (at <= path.size()) {
    size_t slash = path.find('/', at);
    if (slash == std::string::npos) slash = path.size();
    prefix = path.substr(0, slash);
    at = slash + 1;
    if (prefix.empty()) continue;
    if (::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) {
      error = "cannot make the folder " + prefix + ": " + std::strerror(errno);
      return false;
    }
  }
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    error = "cannot make the folder " + path + ": not a folder";
    return false;
  }
  return true;
}

}  // namespace safe_file
