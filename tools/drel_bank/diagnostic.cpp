#include "diagnostic.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace drel_bank {

Language language_from_environment() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value) {
      return std::strncmp(value, "ja", 2) == 0 ? Language::japanese : Language::english;
    }
  }
  return Language::english;
}

std::string format(const char* pattern, ...) {
  va_list args;
  va_start(args, pattern);
  va_list copy;
  va_copy(copy, args);
  const int n = std::vsnprintf(nullptr, 0, pattern, copy);
  va_end(copy);
  std::string out(n > 0 ? static_cast<size_t>(n) : 0, '\0');
  if (n > 0) std::vsnprintf(out.data(), out.size() + 1, pattern, args);
  va_end(args);
  return out;
}

std::string diagnostic_heading(const std::string& file, const Diagnostic& d, Language language) {
  const bool ja = language == Language::japanese;
  const char* kind =
      d.severity == Severity::error ? (ja ? "エラー" : "error") : (ja ? "警告" : "warning");
  return format("%s:%d:%d: %s: %s", file.c_str(), d.line, d.column, kind,
                d.message.in(language).c_str());
}

std::string format_diagnostic(const std::string& file, const Diagnostic& d, Language language) {
  std::string out = diagnostic_heading(file, d, language) + "\n";
  if (!d.excerpt.empty() || d.caret > 0) {
    const std::string number = format("%5d", d.line);
    out += number + " | " + d.excerpt + "\n";
    if (d.caret > 0) {
      out += std::string(number.size(), ' ') + " | " + std::string(d.caret - 1, ' ') + "^\n";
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
                     return a.line != b.line ? a.line < b.line : a.column < b.column;
                   });
}

}  // namespace drel_bank
