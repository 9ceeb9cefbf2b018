#include "diagnostic.h"

#include <libintl.h>

#include <algorithm>
#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace drel_bank {

namespace {

constexpr char kDomain[] = "drel-bank";

std::string catalogue_dir() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  const std::string build_dir = DREL_BUILD_DIR;
  if (!ec && exe.string().compare(0, build_dir.size(), build_dir) == 0) {
    return build_dir + "/locale";
  }
  return DREL_INSTALLED_LOCALE_DIR;
}

}  // namespace

void bind_messages() {
  static const bool bound = [] {
    bindtextdomain(kDomain, catalogue_dir().c_str());
    bind_textdomain_codeset(kDomain, "UTF-8");
    return true;
  }();
  (void)bound;
}

Language language_from_environment() {
  std::setlocale(LC_MESSAGES, "");
  bind_messages();
  // The catalogue gettext found says its language in its header.
  return std::strstr(dgettext(kDomain, ""), "Language: ja") ? Language::japanese
                                                            : Language::english;
}

const char* translated(const char* en, const char* ja) {
  const char* t = dgettext(kDomain, en);
  return t != en ? t : ja;
}

std::string Text::in(Language language) const {
  if (language != Language::japanese) return en;
  return translated(en.c_str(), ja.c_str());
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
