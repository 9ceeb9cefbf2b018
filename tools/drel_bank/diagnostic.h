// Findings about a bank or a bank source, in English and Japanese, printed the way a compiler
// prints them: FILE:LINE:COLUMN: error|warning: message, then the line and a caret.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace drel_bank {

enum class Language { english, japanese };
enum class Severity { error, warning };

// Japanese when the first of LC_ALL, LC_MESSAGES and LANG that is set and not empty starts
// with "ja"; English otherwise.
Language language_from_environment();

// A text in both languages; the tool picks one when it prints.
struct Text {
  std::string en;
  std::string ja;
  const std::string& in(Language language) const {
    return language == Language::japanese ? ja : en;
  }
};

// printf formatting into a string.
std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));

struct Diagnostic {
  std::string code;  // the kind of finding, stable across versions: "line-length", "answer-zero"
  int line = 0;      // 1-based
  int column = 0;    // 1-based: bytes in a bank, characters in a source
  Severity severity = Severity::error;
  Text message;
  std::string excerpt;  // the line in UTF-8, empty when there is none to show
  int caret = 0;        // terminal column of the caret under the excerpt, 1-based; 0 for none
};

// The first line of a diagnostic: "FILE:LINE:COLUMN: error: message".
std::string diagnostic_heading(const std::string& file, const Diagnostic& d, Language language);

// The heading followed by the excerpt and caret lines, each line ending in "\n".
std::string format_diagnostic(const std::string& file, const Diagnostic& d, Language language);

// The diagnostics as one JSON array of objects with file, line, column, severity, code and
// message (in the given language), followed by a line end.
std::string diagnostics_json(
    const std::vector<std::pair<std::string, std::vector<Diagnostic>>>& files, Language language);

// How many findings of each kind: "errors: 2 line-length, 1 missing-question; warnings: 1
// answer-zero", empty when there are none.
std::string count_by_kind(const std::vector<Diagnostic>& diagnostics, Language language);

int count_severity(const std::vector<Diagnostic>& diagnostics, Severity severity);

// Orders diagnostics by line and column, keeping the order in which they were found at one
// place.
void sort_by_place(std::vector<Diagnostic>& diagnostics);

}  // namespace drel_bank
