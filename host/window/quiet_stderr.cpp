/*
 * Swaps the stderr descriptor on construction and puts it back from a duplicate on destruction.
 */
#include "host/window/quiet_stderr.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace host {

QuietStderr::QuietStderr() {
  std::fflush(stderr);
  int null_fd = open("/dev/null", O_WRONLY);
  if (null_fd < 0) return;
  saved_ = dup(STDERR_FILENO);
  if (saved_ >= 0) dup2(null_fd, STDERR_FILENO);
  close(null_fd);
}

QuietStderr::~QuietStderr() {
  if (saved_ < 0) return;
  // Text still buffered must go to /dev/null before the descriptor changes back.
  std::fflush(stderr);
  dup2(saved_, STDERR_FILENO);
  close(saved_);
}

}  // namespace host
