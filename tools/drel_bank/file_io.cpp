#include "tools/drel_bank/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/safe_file.h"
#include "tools/drel_bank/diagnostic.h"

namespace drel_bank {

namespace {

// The system's reason for the last failure; the C library gives it in English only.
Text system_reason() {
  const std::string reason = std::strerror(errno);
  return {reason, reason};
}

}  // namespace

bool read_whole_file(const std::string& path, std::string& contents, Text& error) {
  // Opened without waiting, so that a FIFO without a writer cannot hold the tool up.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    error = system_reason();
    return false;
  }
  struct stat st {};
  if (fstat(fd, &st) != 0) {
    error = system_reason();
    close(fd);
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    error = S_ISDIR(st.st_mode) ? Text{"it is a directory", "フォルダです"}
            : S_ISFIFO(st.st_mode)
                ? Text{"it is a FIFO, not a regular file", "FIFO で、通常のファイルではありません"}
            : S_ISSOCK(st.st_mode) ? Text{"it is a socket, not a regular file",
                                          "ソケットで、通常のファイルではありません"}
                                   : Text{"it is a device, not a regular file",
                                          "デバイスで、通常のファイルではありません"};
    close(fd);
    return false;
  }
  const auto too_large = [&] {
    error = {format("it is larger than %zu bytes, more than a bank can hold", max_read_bytes),
             format("%zu バイトを超えていて、問題集としては大きすぎます", max_read_bytes)};
    close(fd);
    return false;
  };
  if (static_cast<unsigned long long>(st.st_size) > max_read_bytes) return too_large();
  contents.clear();
  contents.reserve(static_cast<size_t>(st.st_size));
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = system_reason();
      close(fd);
      return false;
    }
    if (n == 0) break;
    // A file that grows while it is read stops at the limit all the same.
    if (contents.size() + static_cast<size_t>(n) > max_read_bytes) return too_large();
    contents.append(buffer, static_cast<size_t>(n));
  }
  close(fd);
  return true;
}

bool write_file_atomically(const std::string& path, const std::string& contents,
                           std::string& error) {
  if (safe_file::write_file(path, contents, safe_file::Special::write_through, error)) return true;
  // The caller names the file; the reason alone is wanted here.
  const std::string prefix = "cannot write " + path + ": ";
  if (error.compare(0, prefix.size(), prefix) == 0) error.erase(0, prefix.size());
  return false;
}

}  // namespace drel_bank
