#include "host/app/bank_fault.h"

#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>

#include "host/frontend/messages.h"
#include "tools/drel_bank/bank_check.h"
#include "tools/drel_bank/diagnostic.h"
#include "tools/drel_bank/file_io.h"

namespace host {

namespace {

bool is_option(const std::string& arg, char letter) {
  return arg.size() >= 2 && (arg[0] == '/' || arg[0] == '-') &&
         (arg[1] == letter || arg[1] == letter - 'A' + 'a');
}

// The name in `folder` that MS-DOS would open for `name` (case aside), or `name`.
std::string in_folder(const std::filesystem::path& folder, const std::string& name) {
  std::error_code ec;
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

std::string printable(std::string text) {
  for (char& c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F) c = '?';
  }
  return text;
}

}  // namespace

std::string bank_host_path(const std::vector<std::string>& program_args,
                           const std::string& program_dir) {
  // The drill reads its options from the last to the first: the leftmost wins.
  for (const std::string& arg : program_args) {
    if (!is_option(arg, 'F')) continue;
    std::string path = arg.substr(2);
    for (char& c : path) c = c == '\\' ? '/' : c;
    if (path.size() >= 2 && path[1] == ':') {
      const char drive = path[0];
      path = path.substr(2);
      if (drive == 'A' || drive == 'a') {
        while (!path.empty() && path[0] == '/') path.erase(0, 1);
        return (std::filesystem::path(program_dir) / path).string();
      }
    }
    return path;
  }
  return in_folder(program_dir, "Drel.txt");
}

std::string bank_fault_line(const std::string& path) {
  std::string contents;
  drel_bank::Text error;
  if (!drel_bank::read_whole_file(path, contents, error)) return {};
  const drel_bank::CheckResult result =
      drel_bank::check_bank_file(std::make_shared<const std::string>(std::move(contents)));
  // drel-bank's messages in the language drel speaks, from drel-bank's catalogue.
  drel_bank::bind_messages();
  const bool japanese = std::strstr(tr(""), "Language: ja") != nullptr;
  for (const drel_bank::Diagnostic& d : result.diagnostics) {
    if (d.severity != drel_bank::Severity::error) continue;
    const std::string heading = drel_bank::diagnostic_heading(
        path, d, japanese ? drel_bank::Language::japanese : drel_bank::Language::english);
    return printable(
        format_message(tr("%s (every fault: drel-bank check %s)"), heading.c_str(), path.c_str()));
  }
  return {};
}

}  // namespace host
