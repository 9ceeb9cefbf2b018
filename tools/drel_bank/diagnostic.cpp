/*
 * Turns findings into text for a terminal, a JSON array or a one-line summary, in the language the
 * caller passes. A message is looked up by its English text in the catalogue that bind_messages
 * binds, and language_from_environment binds it before its own lookup. The text form runs names,
 * messages and excerpts through visible_text, while the JSON form escapes them instead. Counting
 * and sorting work on the same lists of findings.
 */
#include "tools/drel_bank/diagnostic.h"

#include <algorithm>
#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <system_error>

#include "base/messages.h"
#include "tools/drel_bank/visible_text.h"

namespace drel_bank {

namespace {

constexpr char kDomain[] = "drel-bank";

}  // namespace

void bind_messages() {
  // The initialiser of a function-local static runs once, so repeated calls bind the catalogue a
  // single time.
  static const bool bound = [] {
    base::bind_catalogue(kDomain, base::catalogue_dir());
    return true;
  }();
  (void)bound;
}

Language language_from_environment() {
  // Takes only the message category from the environment; other categories, such as number
  // formatting, stay as they were.
  std::setlocale(LC_MESSAGES, "");
  bind_messages();
  // The catalogue gettext found says its language in its header.
  return std::strstr(base::translate(kDomain, ""), "Language: ja") ? Language::japanese
                                                                   : Language::english;
}

const char* translated(const char* en, const char* ja) {
  const char* t = base::translate(kDomain, en);
  // Compares pointers, not text: getting en itself back counts as no translation, and the built-in
  // ja is used.
  return t != en ? t : ja;
}

std::string Text::in(Language language) const {
  if (language != Language::japanese) return en;
  return translated(en.c_str(), ja.c_str());
}

std::string format(const char* pattern, ...) {
  va_list args;
  va_start(args, pattern);
  std::string out = base::vformat(pattern, args);
  va_end(args);
  return out;
}

std::string diagnostic_heading(const std::string& file, const Diagnostic& d, Language language) {
  const Text kind =
      d.severity == Severity::error ? Text{"error", "エラー"} : Text{"warning", "警告"};
  return visible_text(format("%s:%d:%d: %s: %s", file.c_str(), d.line, d.column,
                             kind.in(language).c_str(), d.message.in(language).c_str()));
}

std::string format_diagnostic(const std::string& file, const Diagnostic& d, Language language) {
  std::string out = diagnostic_heading(file, d, language) + "\n";
  if (!d.excerpt.empty() || d.caret > 0) {
    const std::string number = format("%5d", d.line);
    out += number + " | " + visible_text(d.excerpt) + "\n";
    if (d.caret > 0) {
      out += std::string(number.size(), ' ') + " | " + std::string(d.caret - 1, ' ') + "^\n";
    }
  }
  return out;
}

namespace {

// JSON carries names and texts exactly (escaped, always valid UTF-8); only the text form shows
// them visibly.
void append_json_string(std::string& out, std::string_view text) {
  out += charset::json_string(text);
}

}  // namespace

std::string diagnostics_json(
    const std::vector<std::pair<std::string, std::vector<Diagnostic>>>& files, Language language) {
  std::string out = "[";
  bool first = true;
  for (const auto& [file, diagnostics] : files) {
    for (const Diagnostic& d : diagnostics) {
      // The separator goes before an object, so no comma follows the last one; first stays true
      // across files without findings, and an empty result is "[]".
      out += first ? "\n" : ",\n";
      first = false;
      out += "  {\"file\": ";
      append_json_string(out, file);
      out += format(", \"line\": %d, \"column\": %d, \"severity\": \"%s\", \"code\": ", d.line,
                    d.column, d.severity == Severity::error ? "error" : "warning");
      append_json_string(out, d.code);
      out += ", \"message\": ";
      append_json_string(out, d.message.in(language));
      out += "}";
    }
  }
  out += first ? "]\n" : "\n]\n";
  return out;
}

std::string count_by_kind(const std::vector<Diagnostic>& diagnostics, Language language) {
  const bool ja = language == Language::japanese;
  std::string out;
  for (const Severity severity : {Severity::error, Severity::warning}) {
    // Kinds in the order they are first found, so that the summary reads like the list above.
    std::vector<std::string> order;
    std::map<std::string, int> counts;
    for (const Diagnostic& d : diagnostics) {
      if (d.severity != severity) continue;
      // Indexing creates a missing count as 0, so a code enters order only on its first finding:
      // a, b, a gives the order a, b with counts 2 and 1.
      if (counts[d.code]++ == 0) order.push_back(d.code);
    }
    // A severity without findings adds neither a heading nor the "; " between groups.
    if (order.empty()) continue;
    if (!out.empty()) out += "; ";
    const Text heading =
        severity == Severity::error ? Text{"errors: ", "エラー: "} : Text{"warnings: ", "警告: "};
    out += heading.in(language);
    for (size_t i = 0; i < order.size(); ++i) {
      if (i > 0) out += ", ";
      out += ja ? format("%s %d 件", order[i].c_str(), counts[order[i]])
                : format("%d %s", counts[order[i]], order[i].c_str());
    }
  }
  return out;
}

int count_severity(const std::vector<Diagnostic>& diagnostics, Severity severity) {
  return static_cast<int>(
      std::count_if(diagnostics.begin(), diagnostics.end(),
                    [&](const Diagnostic& d) { return d.severity == severity; }));
}

void sort_by_place(std::vector<Diagnostic>& diagnostics) {
  std::stable_sort(diagnostics.begin(), diagnostics.end(),
                   [](const Diagnostic& a, const Diagnostic& b) {
                     // The column decides only within one line, so 2:9 comes before 3:1. File
                     // names play no part, so a list should hold the findings of one file.
                     return a.line != b.line ? a.line < b.line : a.column < b.column;
                   });
}

}  // namespace drel_bank
