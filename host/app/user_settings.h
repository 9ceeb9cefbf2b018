// The user's own definition files: $XDG_CONFIG_HOME/drel (by default ~/.config/drel), named to
// the program as ZTDEF when the host's environment does not set ZTDEF itself.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace host {

struct UserSettings {
  std::optional<std::string> ztdef;  // the value of ZTDEF for the program, when there is one
  std::string warning;               // why an existing folder cannot be named; empty when none
};

// `xdg_config_home` and `home` are the variables' values (null when unset).
UserSettings find_user_settings(const char* xdg_config_home, const char* home);

// Whether one of the NAME=VALUE entries sets `name`.
bool environment_sets(const std::vector<std::string>& vars, const std::string& name);

}  // namespace host
