#include "host/app/user_settings.h"

#include <filesystem>
#include <system_error>

#include "base/charset/charset.h"
#include "host/frontend/messages.h"

namespace host {

namespace {

// The framework keeps a definition file's full path in 80 characters.
constexpr size_t kDefinitionPathMax = 80;

}  // namespace

UserSettings find_user_settings(const char* xdg_config_home, const char* home) {
  namespace fs = std::filesystem;
  UserSettings settings;
  fs::path base;
  // A relative XDG_CONFIG_HOME is ignored, as the base directory rules ask.
  if (xdg_config_home && *xdg_config_home == '/') {
    base = xdg_config_home;
  } else if (home && *home == '/') {
    base = fs::path(home) / ".config";
  } else {
    return settings;
  }
  const fs::path folder = (base / "drel").lexically_normal();
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return settings;

  // Drive C: is the host's root. A ZTDEF with a dot anywhere names the shared file itself, and
  // a home folder's path has dots (".config"): so name ZT.def in the folder, which makes the
  // folder the definition folder for DREL.def too.
  std::string dos = "C:";
  for (char c : folder.string()) {
    if (c == '\\') {
      settings.warning = format_message(
          tr("the settings folder '%s' is not used: MS-DOS cannot name a path with a backslash"),
          folder.c_str());
      return settings;
    }
    dos += c == '/' ? '\\' : c;
  }
  if (dos.back() != '\\') dos += '\\';
  // MS-DOS counts the path's bytes in Shift-JIS (a kanji is two), not in UTF-8 (three); a path
  // without a Shift-JIS form is refused where the program's environment is made.
  std::string sjis;
  const size_t dos_length = charset::utf8_to_sjis(dos, sjis) == charset::SjisConversion::converted
                                ? sjis.size()
                                : dos.size();
  if (dos_length + 8 > kDefinitionPathMax) {  // "DREL.def" and "ZT.def" behind it
    settings.warning =
        format_message(tr("the settings folder '%s' is not used: its MS-DOS path is longer than "
                          "the 72 characters that leave room for DREL.def in 80 (set ZTDEF to a "
                          "shorter one)"),
                       folder.c_str());
    return settings;
  }
  settings.ztdef = dos + "ZT.def";
  return settings;
}

bool environment_sets(const std::vector<std::string>& vars, const std::string& name) {
  for (const std::string& var : vars) {
    if (var.size() > name.size() && var.compare(0, name.size(), name) == 0 &&
        var[name.size()] == '=') {
      return true;
    }
  }
  return false;
}

}  // namespace host
