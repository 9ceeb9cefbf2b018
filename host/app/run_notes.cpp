#include "host/app/run_notes.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "host/app/bank_fault.h"
#include "host/frontend/messages.h"
#include "tools/drel_bank/bank_check.h"
#include "tools/drel_bank/bank_lines.h"
#include "tools/drel_bank/definition_check.h"
#include "tools/drel_bank/diagnostic.h"
#include "tools/drel_bank/file_io.h"

namespace host {

namespace {

constexpr size_t kBankPathMax = 81;  // characters of the drill's bank path, without its zero

bool drill_option(const std::string& arg) {
  return arg.size() >= 2 && (arg[0] == '/' || arg[0] == '-') &&
         std::strchr("FfQq@DdGg", arg[1]) != nullptr;
}

bool bank_option(const std::string& arg) {
  return arg.size() >= 2 && (arg[0] == '/' || arg[0] == '-') && (arg[1] == 'F' || arg[1] == 'f');
}

bool ends_with_no_case(const std::string& text, const char* end) {
  const size_t n = std::strlen(end);
  if (text.size() < n) return false;
  for (size_t i = 0; i < n; ++i) {
    char c = text[text.size() - n + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != end[i]) return false;
  }
  return true;
}

// A host path named from the current folder when it is inside it, as a shell names it.
std::string shown_path(const std::string& host_path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path here = fs::current_path(ec);
  if (ec) return host_path;
  const fs::path inside = fs::path(host_path).lexically_relative(here);
  if (inside.empty() || *inside.begin() == "..") return host_path;
  return inside.string();
}

drel_bank::Language language() {
  return std::strstr(tr(""), "Language: ja") != nullptr ? drel_bank::Language::japanese
                                                        : drel_bank::Language::english;
}

// The drill's arguments it passes over: a word without "/" or "-", an option letter it does
// not know.
void ignored_arguments(const std::vector<std::string>& args, std::vector<std::string>& notes) {
  for (const std::string& arg : args) {
    if (drill_option(arg)) continue;
    if (arg.empty() || (arg[0] != '/' && arg[0] != '-')) {
      std::error_code ec;
      const bool file_like =
          arg.find_first_of("./") != std::string::npos || std::filesystem::exists(arg, ec);
      notes.push_back(file_like
                          ? format_message(tr("the drill ignored \"%s\": did you mean /F%s?"),
                                           arg.c_str(), arg.c_str())
                          : format_message(tr("the drill ignored \"%s\": its options begin with "
                                              "/ or - (drel --help lists them)"),
                                           arg.c_str()));
    } else {
      notes.push_back(format_message(tr("the drill ignored the unknown option \"%s\" (it takes "
                                        "/F, /Q, /@, /D and /G; drel --help lists them)"),
                                     arg.c_str()));
    }
  }
}

// The /F the drill keeps: it reads its arguments from the last to the first, so the first.
const std::string* bank_argument(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    if (bank_option(arg)) return &arg;
  }
  return nullptr;
}

// The open of the bank: the last open of the name the drill was given, or of Drel.txt.
const machine::FileOpen* bank_open(const machine::FileRecord& record, const std::string* bank) {
  const machine::FileOpen* found = nullptr;
  for (const machine::FileOpen& open : record.opens()) {
    if (open.create) continue;
    if (bank ? open.dos_name == bank->substr(2) : ends_with_no_case(open.dos_name, "\\drel.txt")) {
      found = &open;
    }
  }
  return found;
}

// The first finding in each definition file the run read, with the command that lists them all.
void definition_findings(const machine::FileRecord& record, std::vector<std::string>& notes) {
  std::vector<std::string> seen;
  for (const machine::FileOpen& open : record.opens()) {
    if (!open.opened() || open.create || open.host_path.empty() ||
        !ends_with_no_case(open.dos_name, ".def")) {
      continue;
    }
    bool again = false;
    for (const std::string& s : seen) again = again || s == open.host_path;
    if (again) continue;
    seen.push_back(open.host_path);
    std::string contents;
    drel_bank::Text error;
    if (!drel_bank::read_whole_file(open.host_path, contents, error)) continue;
    const std::vector<drel_bank::Diagnostic> found = drel_bank::check_definitions(contents);
    if (found.empty()) continue;
    const std::string path = shown_path(open.host_path);
    const std::string heading = drel_bank::diagnostic_heading(path, found.front(), language());
    notes.push_back(format_message(tr("%s (every finding: drel-bank check %s)"), heading.c_str(),
                                   path.c_str()));
  }
}

// The words the program sees: MS-DOS hands it one command line, which its C runtime cuts at
// blanks and tabs (there is no quoting).
std::vector<std::string> words(const std::vector<std::string>& args) {
  std::vector<std::string> out;
  for (const std::string& arg : args) {
    size_t pos = 0;
    while (pos < arg.size()) {
      const size_t start = arg.find_first_not_of(" \t", pos);
      if (start == std::string::npos) break;
      const size_t end = std::min(arg.find_first_of(" \t", start), arg.size());
      out.push_back(arg.substr(start, end - start));
      pos = end;
    }
  }
  return out;
}

}  // namespace

std::string ztdef_folder_note(const std::string& ztdef, const std::string& program_dir) {
  if (ztdef.find('.') == std::string::npos) return {};
  // The value as a host path: drive C: is the host's root, a path without a drive is on the
  // program's drive A:.
  const bool drive = ztdef.size() >= 2 && ztdef[1] == ':';
  const char letter = drive ? static_cast<char>(ztdef[0] | 0x20) : 'a';
  if (letter != 'a' && letter != 'c') return {};
  std::string host = letter == 'c' ? std::string(1, '/') : program_dir + '/';
  const std::string rest = ztdef.substr(drive ? 2 : 0);
  for (char c : rest) host += c == '\\' ? '/' : c;
  std::error_code ec;
  if (!std::filesystem::is_directory(host, ec)) return {};
  std::string folder = ztdef;
  while (!folder.empty() && (folder.back() == '\\' || folder.back() == ' ')) folder.pop_back();
  const size_t slash = folder.rfind('\\');
  const std::string name = slash == std::string::npos ? folder : folder.substr(slash + 1);
  const std::string dir = slash == std::string::npos ? "" : folder.substr(0, slash + 1);
  return format_message(tr("ZTDEF=%s is a folder, but a value with a dot names a file: the drill "
                           "looked for the definition file \"%s\" in %s (ZTDEF=%s\\ZT.def uses "
                           "the folder)"),
                        ztdef.c_str(), ztdef.back() == '\\' ? "" : name.c_str(),
                        dir.empty() ? "A:\\" : dir.c_str(), folder.c_str());
}

std::vector<std::string> run_notes(const machine::FileRecord& record,
                                   const std::vector<std::string>& host_arguments,
                                   const std::vector<std::string>& dos_arguments, bool bank_refused,
                                   const std::optional<std::string>& ztdef,
                                   const std::string& program_dir) {
  drel_bank::bind_messages();
  std::vector<std::string> notes;
  const std::vector<std::string> host_args = words(host_arguments);
  const std::vector<std::string> dos_args = words(dos_arguments);
  const std::string* bank = bank_argument(dos_args);
  const machine::FileOpen* open = bank_open(record, bank);
  if (bank_refused) {
    if (bank && bank->size() - 2 > kBankPathMax) {
      notes.push_back(format_message(tr("the bank's path is %zu bytes long in MS-DOS's Shift-JIS: "
                                        "the drill takes at most %zu, so it opened no bank (name "
                                        "it from a nearer folder)"),
                                     bank->size() - 2, kBankPathMax));
    } else if (open && !open->opened()) {
      const std::string path = shown_path(open->host_path);
      notes.push_back(open->host_errno != 0
                          ? format_message(tr("%s: cannot open: %s"), path.c_str(),
                                           std::strerror(open->host_errno))
                          : format_message(tr("%s: cannot open (MS-DOS error %u)"), path.c_str(),
                                           static_cast<unsigned>(open->dos_error)));
    } else if (open && !open->host_path.empty()) {
      const std::string fault = bank_fault_line(shown_path(open->host_path));
      if (!fault.empty()) notes.push_back(fault);
    }
  } else if (open && open->opened() && !open->host_path.empty()) {
    // A bank the drill took although its lines end in LF alone: it showed the wrong text.
    std::string contents;
    drel_bank::Text error;
    // The whole check only where a line ends in LF alone: it costs milliseconds on a large bank.
    if (drel_bank::read_whole_file(open->host_path, contents, error) &&
        drel_bank::has_lf_line_end(contents)) {
      const std::string path = shown_path(open->host_path);
      for (const drel_bank::Diagnostic& d : drel_bank::check_bank(contents).diagnostics) {
        if (d.code != "lf-line-end") continue;
        notes.push_back(format_message(
            tr("%s: its lines end in LF alone, so the drill showed text from the wrong places "
               "(drel-bank fix %s -o FIXED writes them with CR LF)"),
            path.c_str(), path.c_str()));
      }
    }
  }
  ignored_arguments(host_args, notes);
  if (ztdef) {
    const std::string note = ztdef_folder_note(*ztdef, program_dir);
    if (!note.empty()) notes.push_back(note);
  }
  definition_findings(record, notes);
  return notes;
}

}  // namespace host
