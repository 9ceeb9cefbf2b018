#include "host/terminal/terminfo_keys.h"

#include <optional>

#include <term.h>
#include <unistd.h>

namespace host {

namespace {

struct KeyCapability {
  const char* capability;
  const char* key;  // its name in the key table
};

// End is HELP, Home is HOME/CLR, Page Down is ROLL UP and Page Up is ROLL DOWN.
constexpr KeyCapability kCapabilities[] = {
    {"kf1", "f1"},    {"kf2", "f2"},     {"kf3", "f3"},       {"kf4", "f4"},      {"kf5", "f5"},
    {"kf6", "f6"},    {"kf7", "f7"},     {"kf8", "f8"},       {"kf9", "f9"},      {"kf10", "f10"},
    {"kcuu1", "up"},  {"kcud1", "down"}, {"kcub1", "left"},   {"kcuf1", "right"}, {"khome", "home"},
    {"kend", "help"}, {"knp", "rollup"}, {"kpp", "rolldown"}, {"kich1", "ins"},   {"kdch1", "del"},
};

}  // namespace

int load_terminfo(KeyParser& parser) {
  int error = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &error) != 0) return kUnknownTerminal;
  for (const KeyCapability& cap : kCapabilities) {
    const char* s = tigetstr(cap.capability);
    if (s == nullptr || s == reinterpret_cast<const char*>(-1)) continue;
    std::optional<KeyCode> key = key_for_name(cap.key);
    if (key && s[0] == '\x1b' && s[1] != '\0') parser.add_sequence(s, *key);
  }
  const int colors = tigetnum("colors");
  return colors > 0 ? colors : -1;
}

}  // namespace host
