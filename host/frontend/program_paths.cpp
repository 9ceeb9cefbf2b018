/*
 * Maps DOS-style arguments to host paths: bank_path_from_args() translates the path of the first F
 * option, or else looks for the default bank whatever its case.
 */
#include "host/frontend/program_paths.h"

#include <strings.h>

namespace host {

bool is_program_option(const std::string& arg, char letter) {
  // Holds for an upper-case `letter` only: 'F' - 'A' + 'a' is 'f'. Whatever follows the letter is
  // ignored.
  return arg.size() >= 2 && (arg[0] == '/' || arg[0] == '-') &&
         (arg[1] == letter || arg[1] == letter - 'A' + 'a');
}

std::string name_in_folder(const std::filesystem::path& folder, const std::string& name) {
  std::error_code ec;
  // An exact match wins over the scan below, whose order is unspecified.
  if (std::filesystem::exists(folder / name, ec)) return (folder / name).string();
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    if (entry.size() == name.size() && strncasecmp(entry.c_str(), name.c_str(), name.size()) == 0) {
      return it->path().string();
    }
  }
  return (folder / name).string();
}

std::string program_path_on_host(std::string path, const std::string& program_dir) {
  for (char& c : path) c = c == '\\' ? '/' : c;
  if (path.size() >= 2 && path[1] == ':') {
    const char drive = path[0];
    path = path.substr(2);
    // Leading slashes must go, as an absolute right-hand side would replace program_dir when
    // joined: "A:\X.TXT" becomes program_dir/X.TXT. Other drives merely lose their letter,
    // "C:\D\X" giving "/D/X".
    if (drive == 'A' || drive == 'a') {
      while (!path.empty() && path[0] == '/') path.erase(0, 1);
      return (std::filesystem::path(program_dir) / path).string();
    }
  }
  return path;
}

std::string bank_path_from_args(const std::vector<std::string>& program_args,
                                const std::string& program_dir) {
  for (const std::string& arg : program_args) {
    if (is_program_option(arg, 'F')) return program_path_on_host(arg.substr(2), program_dir);
  }
  return name_in_folder(program_dir, "Drel.txt");
}

}  // namespace host
