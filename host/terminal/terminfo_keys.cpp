#include "host/terminal/terminfo_keys.h"

#include <term.h>
#include <unistd.h>

namespace host {

namespace {

struct KeyCapability {
  const char* name;
  KeyCode key;
};

// End is HELP, Home is HOME/CLR, Page Down is ROLL UP and Page Up is ROLL DOWN.
constexpr KeyCapability kCapabilities[] = {
    {"kf1", 0x6200},   {"kf2", 0x6300},   {"kf3", 0x6400},   {"kf4", 0x6500},   {"kf5", 0x6600},
    {"kf6", 0x6700},   {"kf7", 0x6800},   {"kf8", 0x6900},   {"kf9", 0x6A00},   {"kf10", 0x6B00},
    {"kcuu1", 0x3A00}, {"kcud1", 0x3D00}, {"kcub1", 0x3B00}, {"kcuf1", 0x3C00}, {"khome", 0x3E00},
    {"kend", 0x3F00},  {"knp", 0x3600},   {"kpp", 0x3700},   {"kich1", 0x3800}, {"kdch1", 0x3900},
};

}  // namespace

int load_terminfo(KeyParser& parser) {
  int error = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &error) != 0) return 0;  // 0 is OK
  for (const KeyCapability& cap : kCapabilities) {
    const char* s = tigetstr(cap.name);
    if (s == nullptr || s == reinterpret_cast<const char*>(-1)) continue;
    if (s[0] == '\x1b' && s[1] != '\0') parser.add_sequence(s, cap.key);
  }
  const int colors = tigetnum("colors");
  return colors > 0 ? colors : 0;
}

}  // namespace host
