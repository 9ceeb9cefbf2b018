/*
 * Turns the learner's history into printed output, and into a temporary bank for a review drill.
 * print_progress reads the history once, then either writes its records out as CSV or xAPI or
 * computes a summary and prints it as text or JSON. ReviewPaper::prepare takes a history through
 * bank_memory, pick_review and compose_review_bank and writes the result to disk, where it stays
 * until the object is destroyed. Both put the given bank path through record_bank_path, because
 * records are matched by comparing path strings.
 */
#include "host/record/record_commands.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "base/safe_file.h"
#include "host/frontend/messages.h"
#include "host/record/progress.h"
#include "host/record/record_csv.h"
#include "host/record/review.h"

#ifndef __EMSCRIPTEN__
#include <term.h>
#endif

namespace record {

namespace {

using host::format_message;
using host::tr;

// Colours for the chart: standard output is a terminal whose terminfo entry has colours, and
// NO_COLOR is not set.
bool colour_output() {
#ifdef __EMSCRIPTEN__
  return false;
#else
  if (!isatty(STDOUT_FILENO) || std::getenv("NO_COLOR")) return false;
  int error = 0;
  // With an error pointer given, setupterm reports an unknown terminal through its result; with a
  // null one it would print a message and end the program.
  if (setupterm(nullptr, STDOUT_FILENO, &error) != 0) return false;
  return tigetnum("colors") >= 8;
#endif
}

}  // namespace

// Works on the text of the path alone: the file need not exist and symbolic links are not
// resolved. From /home/u, "banks/../a.txt" becomes "/home/u/a.txt". If the absolute path cannot be
// made, the path comes back as given.
std::string record_bank_path(const std::string& host_path) {
  std::error_code error;
  const std::filesystem::path full = std::filesystem::absolute(host_path, error);
  return error ? host_path : full.lexically_normal().string();
}

ProgressFormat progress_format(const std::string& name) {
  if (name == "json") return ProgressFormat::json;
  if (name == "csv") return ProgressFormat::csv;
  if (name == "xapi") return ProgressFormat::xapi;
  return ProgressFormat::text;
}

namespace {

// The records themselves, of one bank or of all, as CSV or xAPI statements.
std::string records_for_school(const History& history, const std::string& bank_path,
                               ProgressFormat format, const XapiActor* actor) {
  std::vector<PaperRecord> papers;
  for (const PaperRecord& p : history.records) {
    if (bank_path.empty() || p.bank_path == bank_path) papers.push_back(p);
  }
  if (format == ProgressFormat::csv) return records_csv(papers);
  return records_xapi(papers, actor ? *actor : XapiActor{}, "");
}

// Written to a terminal, the text of the records shows its control characters as pictures; a
// file or a pipe gets the records as they are.
std::string for_output(const std::string& text, const std::string& line_end) {
  if (!isatty(STDOUT_FILENO)) return text;
  std::string out;
  size_t from = 0;
  // Line ends are control characters themselves, so each is kept out of what printable sees and
  // put back after it. What follows the last one is handled on return.
  for (size_t at; (at = text.find(line_end, from)) != std::string::npos;
       from = at + line_end.size()) {
    out += printable(text.substr(from, at - from)) + line_end;
  }
  return out + printable(text.substr(from));
}

}  // namespace

int print_progress(const std::string& history_path, const std::string& bank_path, bool one_bank,
                   ProgressFormat format, const XapiActor* actor) {
  History history;
  std::string error;
  if (!read_history_file(history_path, history, &error)) {
    std::fprintf(stderr, "drel: %s\n", error.c_str());
    return 2;
  }
  for (const std::string& warning : history.warnings) {
    std::fprintf(stderr, "drel: %s: %s\n", history_path.c_str(),
                 format_message(tr("skipped a damaged record (%s)"), warning.c_str()).c_str());
  }
  if (format == ProgressFormat::csv || format == ProgressFormat::xapi) {
    // The line end handed over has to be the one the writer uses: records_csv ends its rows with
    // CR LF, records_xapi with LF alone.
    const std::string text = for_output(
        records_for_school(history, one_bank ? record_bank_path(bank_path) : std::string(), format,
                           actor),
        format == ProgressFormat::csv ? "\r\n" : "\n");
    // Output is buffered, so a full disk may show only at the flush; both calls have to succeed
    // before 0 is returned.
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() ||
        std::fflush(stdout) != 0) {
      std::fprintf(stderr, "drel: cannot write standard output: %s\n", std::strerror(errno));
      return safe_file::kExitCannotWrite;
    }
    return 0;
  }
  // The review shown is of the chosen bank, or else of the bank last drilled.
  std::string review_path = record_bank_path(bank_path);
  if (!one_bank && !history.records.empty()) review_path = history.records.back().bank_path;
  const std::optional<BankVariants> bank = load_bank_variants(review_path);
  const Progress progress = compute_progress(
      history, one_bank ? record_bank_path(bank_path) : std::string(), bank ? &*bank : nullptr,
      review_path, static_cast<int64_t>(std::time(nullptr)));
  const std::string text = format == ProgressFormat::json
                               ? progress_json(progress)
                               : progress_text(progress, colour_output());
  if (std::fputs(text.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
    std::fprintf(stderr, "drel: cannot write standard output: %s\n", std::strerror(errno));
    return safe_file::kExitCannotWrite;
  }
  return 0;
}

ReviewPaper::~ReviewPaper() {
  // The file goes first, since rmdir removes only an empty folder. Either name is empty when
  // prepare did not get that far.
  if (!path_.empty()) ::unlink(path_.c_str());
  if (!folder_.empty()) ::rmdir(folder_.c_str());
}

bool ReviewPaper::prepare(const std::optional<std::string>& history_path,
                          const std::string& bank_path, std::string& error, bool any_bank) {
  const std::string original_path = record_bank_path(bank_path);
  std::optional<BankVariants> bank = load_bank_variants(original_path);
  if (!bank) {
    error = format_message(tr("cannot compose a review of %s: it is not a bank the drill reads"),
                           bank_path.c_str());
    return false;
  }
  History history;
  if (history_path && !read_history_file(*history_path, history, &error)) return false;
  for (const std::string& warning : history.warnings) {
    std::fprintf(stderr, "drel: %s: %s\n", history_path->c_str(),
                 format_message(tr("skipped a damaged record (%s)"), warning.c_str()).c_str());
  }
  const BankMemory memory = bank_memory(history, *bank, any_bank ? std::string() : original_path);
  const ReviewBank review = compose_review_bank(*bank, pick_review(memory, std::time(nullptr)));

  // A private folder (mode 0700) of its own, so that no one else can plant or read the bank.
  const char* tmp = std::getenv("TMPDIR");
  // TMPDIR counts only as an absolute path without a space; otherwise /tmp is used.
  std::string pattern = std::string(tmp && tmp[0] == '/' && !std::strchr(tmp, ' ') ? tmp : "/tmp") +
                        "/drel-review-XXXXXX";
  // mkdtemp replaces the six X's in place, so it needs a writable copy that ends in a null byte.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (!::mkdtemp(name.data())) {
    error = format_message(tr("cannot make a temporary folder for the review: %s"),
                           std::strerror(errno));
    return false;
  }
  // Kept from here on so that the destructor removes the folder even when the write below fails;
  // path_ is set only after a successful write.
  folder_ = name.data();
  // The bank keeps its name where the drill's command line can carry it as it is.
  std::string file = std::filesystem::path(original_path).filename().string();
  for (char c : file) {
    // A space, a control character, DEL or any byte from 0x80 up, as in a Japanese name, is enough
    // to switch to the plain name.
    if (static_cast<unsigned char>(c) <= ' ' || static_cast<unsigned char>(c) >= 0x7F) {
      file = "REVIEW.TXT";
      break;
    }
  }
  const std::string path = folder_ + "/" + file;
  if (!safe_file::write_file(path, review.bytes, safe_file::Special::refuse, error)) return false;
  path_ = path;
  // The review is already composed, so the bank can be moved out here.
  original_ = std::move(*bank);
  variant_map_ = review.variant_map;
  return true;
}

}  // namespace record
