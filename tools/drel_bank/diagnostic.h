// Findings about a bank or a bank source, in English and Japanese, printed the way a compiler
// prints them: FILE:LINE:COLUMN: error|warning: message, then the line and a caret.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace drel_bank {

enum class Language { english, japanese };
enum class Severity { error, warning };

// The language gettext chooses for drel-bank's messages (LANGUAGE, LC_ALL, LC_MESSAGES, LANG,
// as for every program): Japanese when it finds the Japanese catalogue, English otherwise. Takes
// the locale's messages from the environment and binds the catalogue first.
Language language_from_environment();

// Binds drel-bank's catalogue (domain "drel-bank"): beside the build when the program runs from
// its build tree, else where it was installed. For a program that prints drel-bank's
// diagnostics without calling language_from_environment (drel).
void bind_messages();

// A text in both languages; the tool picks one when it prints. Its Japanese is the catalogue's
// translation of the English, or `ja` where the catalogue has none (a text made with values in
// it, or one newer than the catalogue).
struct Text {
  std::string en;
  std::string ja;
  std::string in(Language language) const;
};

// The catalogue's Japanese for `en` (help texts), or `ja` where it has none.
const char* translated(const char* en, const char* ja);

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
