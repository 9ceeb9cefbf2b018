// Standard error sent to /dev/null for a while: the display and sound libraries that SDL tries
// one after another print their own complaints (no Wayland socket, no ALSA card) even when
// another one then works, or when drel itself says in one line what went wrong.
#pragma once

namespace host {

class QuietStderr {
 public:
  QuietStderr();
  ~QuietStderr();
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

}  // namespace host
