/*
 * Names the bank a run last opened and condenses a bank's faults into one printable line.
 * bank_read takes the host path from the file record; bank_fault_line reads and checks the file at
 * a given path and words its first error. Either returns an empty string when it has nothing to
 * give.
 */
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

std::string printable(std::string text) {
  for (char& c : text) {
    const auto b = static_cast<unsigned char>(c);
    // Bytes from 0x80 up stay, as they may belong to multibyte characters.
    if (b < 0x20 || b == 0x7F) c = '?';
  }
  return text;
}

}  // namespace

std::string bank_read(const machine::FileRecord& record) {
  const machine::FileOpen* bank = record.last_open();
  if (bank == nullptr || !bank->opened() || bank->host_path.empty()) return {};
  namespace fs = std::filesystem;
  const fs::path path(bank->host_path);
  std::error_code ec;
  const fs::path here = fs::current_path(ec);
  if (ec) return path.string();
  // Compares the text of the paths only: from /a, /a/b/c becomes b/c, while /x gives ../x and so
  // keeps its full path.
  const fs::path inside = path.lexically_relative(here);
  if (inside.empty() || *inside.begin() == "..") return path.string();
  return inside.string();
}

std::string bank_fault_line(const std::string& path) {
  std::string contents;
  drel_bank::Text error;
  if (!drel_bank::read_whole_file(path, contents, error)) return {};
  const drel_bank::CheckResult result =
      drel_bank::check_bank_file(std::make_shared<const std::string>(std::move(contents)));
  // drel-bank's messages in the language drel speaks, from drel-bank's catalogue.
  drel_bank::bind_messages();
  // The empty message id yields the catalogue's header; without a "Language: ja" there, the
  // heading is English.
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
