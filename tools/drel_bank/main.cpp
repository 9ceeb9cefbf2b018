// drel-bank: the command line over the bank rules.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "bank_build.h"
#include "bank_check.h"
#include "bank_source.h"
#include "diagnostic.h"
#include "file_io.h"
#include "help_text.h"
#include "shift_jis.h"
#include "variant_choice.h"

namespace {

using namespace drel_bank;

constexpr int exit_usage = 2;

Language language = Language::english;

const std::string& say(const Text& text) {
  return text.in(language);
}

int usage_error(const std::string& command, const Text& problem) {
  std::cerr << "drel-bank: " << say(problem) << "\n"
            << say({"Run \"drel-bank " + command + (command.empty() ? "" : " ") +
                        "--help\" for help.",
                    "\"drel-bank " + command + (command.empty() ? "" : " ") +
                        "--help\" で使い方を表示します。"})
            << "\n";
  return exit_usage;
}

bool wants_help(const std::vector<std::string>& args) {
  for (const std::string& a : args) {
    if (a == "--help" || a == "-h") return true;
  }
  return false;
}

void print_diagnostics(std::ostream& out, const std::string& file,
                       const std::vector<Diagnostic>& diagnostics) {
  for (const Diagnostic& d : diagnostics) out << format_diagnostic(file, d, language);
}

bool read_or_report(const std::string& path, std::string& contents, std::ostream& out = std::cerr) {
  std::string error;
  if (read_whole_file(path, contents, error)) return true;
  out << path << ": "
      << say({format("error: cannot read the file: %s", error.c_str()),
              format("エラー: ファイルが読めません: %s", error.c_str())})
      << "\n";
  return false;
}

// Reads "--name VALUE" or "--name=VALUE" at args[i]; advances i past what it took.
bool option_value(const std::vector<std::string>& args, size_t& i, const std::string& name,
                  std::string& value) {
  const std::string& a = args[i];
  if (a == name) {
    if (i + 1 >= args.size()) return false;
    value = args[++i];
    return true;
  }
  if (a.rfind(name + "=", 0) == 0) {
    value = a.substr(name.size() + 1);
    return true;
  }
  return false;
}

bool parse_number(const std::string& text, int& value) {
  if (text.empty() || text.size() > 6) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  value = std::atoi(text.c_str());
  return true;
}

int run_check(const std::vector<std::string>& args) {
  bool strict = false;
  std::vector<std::string> files;
  for (const std::string& a : args) {
    if (a == "--strict") {
      strict = true;
    } else if (a.size() > 1 && a[0] == '-') {
      return usage_error("check", {"unknown option " + a, "知らないオプションです: " + a});
    } else {
      files.push_back(a);
    }
  }
  if (files.empty())
    return usage_error("check", {"no file to check", "検査するファイルがありません"});
  int errors = 0;
  int warnings = 0;
  bool unreadable = false;
  for (const std::string& file : files) {
    std::string contents;
    if (!read_or_report(file, contents, std::cout)) {
      unreadable = true;
      ++errors;
      continue;
    }
    const CheckResult result = check_bank(contents);
    print_diagnostics(std::cout, file, result.diagnostics);
    errors += result.errors();
    warnings += result.warnings();
  }
  const int n = static_cast<int>(files.size());
  std::cout << say({format("%d error%s, %d warning%s in %d file%s", errors, errors == 1 ? "" : "s",
                           warnings, warnings == 1 ? "" : "s", n, n == 1 ? "" : "s"),
                    format("エラー %d 件、警告 %d 件 (%d ファイル)", errors, warnings, n)})
            << "\n";
  if (unreadable) return exit_usage;
  return errors > 0 || (strict && warnings > 0) ? 1 : 0;
}

int run_build(const std::vector<std::string>& args) {
  std::string source_path;
  std::string bank_path;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string value;
    if (option_value(args, i, "-o", value) || option_value(args, i, "--output", value)) {
      bank_path = value;
    } else if (args[i].size() > 1 && args[i][0] == '-') {
      return usage_error("build",
                         {"unknown option " + args[i], "知らないオプションです: " + args[i]});
    } else if (source_path.empty()) {
      source_path = args[i];
    } else {
      return usage_error("build", {"one source only", "ソースはひとつだけです"});
    }
  }
  if (source_path.empty() || bank_path.empty()) {
    return usage_error("build",
                       {"build needs SOURCE and -o BANK", "ソースと -o 問題集 が要ります"});
  }
  std::string source;
  if (!read_or_report(source_path, source)) return 1;
  const BuildResult result = build_bank(source);
  print_diagnostics(std::cerr, source_path, result.diagnostics);
  if (!result.ok) {
    std::cerr << say({format("drel-bank: %s not written", bank_path.c_str()),
                      format("drel-bank: %s は書きませんでした", bank_path.c_str())})
              << "\n";
    return 1;
  }
  std::string error;
  if (!write_file_atomically(bank_path, result.bank, error)) {
    std::cerr << bank_path << ": "
              << say({format("error: cannot write the file: %s", error.c_str()),
                      format("エラー: ファイルが書けません: %s", error.c_str())})
              << "\n";
    return 1;
  }
  return 0;
}

int run_source(const std::vector<std::string>& args) {
  std::string bank_path;
  std::string out_path;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string value;
    if (option_value(args, i, "-o", value) || option_value(args, i, "--output", value)) {
      out_path = value;
    } else if (args[i].size() > 1 && args[i][0] == '-') {
      return usage_error("source",
                         {"unknown option " + args[i], "知らないオプションです: " + args[i]});
    } else if (bank_path.empty()) {
      bank_path = args[i];
    } else {
      return usage_error("source", {"one bank only", "問題集はひとつだけです"});
    }
  }
  if (bank_path.empty()) return usage_error("source", {"no bank given", "問題集がありません"});
  std::string bank;
  if (!read_or_report(bank_path, bank)) return 1;
  const SourceResult result = bank_to_source(bank);
  print_diagnostics(std::cerr, bank_path, result.diagnostics);
  if (!result.ok) return 1;
  if (out_path.empty()) {
    std::cout << result.source;
    return std::cout.good() ? 0 : 1;
  }
  std::string error;
  if (!write_file_atomically(out_path, result.source, error)) {
    std::cerr << out_path << ": "
              << say({format("error: cannot write the file: %s", error.c_str()),
                      format("エラー: ファイルが書けません: %s", error.c_str())})
              << "\n";
    return 1;
  }
  return 0;
}

int run_show(const std::vector<std::string>& args) {
  std::string bank_path;
  int question = 0;
  int variant = 0;
  int set = 0;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string value;
    int* target = nullptr;
    const char* name = nullptr;
    if (option_value(args, i, "--question", value)) {
      target = &question;
      name = "--question";
    } else if (option_value(args, i, "--variant", value)) {
      target = &variant;
      name = "--variant";
    } else if (option_value(args, i, "--set", value)) {
      target = &set;
      name = "--set";
    } else if (args[i].size() > 1 && args[i][0] == '-') {
      return usage_error("show", {"unknown option or missing value: " + args[i],
                                  "知らないオプションか値がありません: " + args[i]});
    } else if (bank_path.empty()) {
      bank_path = args[i];
      continue;
    } else {
      return usage_error("show", {"one bank only", "問題集はひとつだけです"});
    }
    if (!parse_number(value, *target) || *target < 1) {
      return usage_error("show", {format("%s needs a number of 1 or more", name),
                                  format("%s には 1 以上の数が要ります", name)});
    }
  }
  if (bank_path.empty()) return usage_error("show", {"no bank given", "問題集がありません"});
  if (question < 1 || question > question_count) {
    return usage_error("show", {"--question needs a question number 1 to 24",
                                "--question には 1～24 の問題番号が要ります"});
  }
  if (variant && set) {
    return usage_error("show", {"--variant and --set exclude each other",
                                "--variant と --set は一緒に使えません"});
  }
  std::string contents;
  if (!read_or_report(bank_path, contents)) return 1;
  const CheckResult bank = check_bank(contents);
  if (bank.errors() > 0) {
    for (const Diagnostic& d : bank.diagnostics) {
      if (d.severity == Severity::error) std::cerr << format_diagnostic(bank_path, d, language);
    }
    std::cerr << say({"drel-bank: the drill refuses this bank",
                      "drel-bank: Drel はこの問題集を受け付けません"})
              << "\n";
    return 1;
  }
  const int q = question - 1;
  const int count = bank.index.variant_count[static_cast<size_t>(q)];
  int v = 0;
  if (set) {
    v = practice_set_variant(bank.index, q, set);
  } else if (variant) {
    if (variant > count) {
      return usage_error(
          "show", {format("question %d has %d variant%s", question, count, count == 1 ? "" : "s"),
                   format("問%d の変種は %d 個です", question, count)});
    }
    v = variant - 1;
  }
  const size_t qs = static_cast<size_t>(q);
  const size_t vs = static_cast<size_t>(v);
  const int start = bank.index.start_line[qs][vs];
  const int line_count = bank.index.line_count[qs][vs];
  const int answer = bank.index.answer[qs][vs];

  std::string label = format("【 問%2d 】 ", question);
  label += q < regulation_questions ? "《 法規 》" : "《 工学 》";
  std::cout << label << "  "
            << say({format("variant %d of %d, line %d", v + 1, count, start),
                    format("変種 %d/%d、%d 行目", v + 1, count, start)});
  if (set) std::cout << "  " << practice_set_label(set);
  std::cout << "\n";
  // Text starts at column 2 as on the drill's screen; the rule marks the 40 columns.
  const std::string rule = " +" + std::string(line_bytes, '-');
  std::cout << rule << "\n";
  for (const std::string& line : shown_text(bank, q, v)) {
    std::string shown = sjis_line_for_display(line);
    std::cout << " |" << shown << "\n";
  }
  std::cout << rule << "\n";
  if (line_count == 0) {
    std::cout << say({"(no separator closes this variant: the drill shows no text)",
                      "(この変種を閉じる区切りがないため本文は表示されません)"})
              << "\n";
  } else if (line_count - 1 > shown_text_lines) {
    const int hidden = line_count - 1 - shown_text_lines;
    std::cout << say({format("(%d more line%s not shown)", hidden, hidden == 1 ? "" : "s"),
                      format("(残り %d 行は表示されません)", hidden)})
              << "\n";
  }
  if (answer >= 1 && answer <= 4) {
    std::cout << say({format("answer: %d", answer), format("正解: %d", answer)}) << "\n";
  } else {
    std::cout << say({"answer: none (0)", "正解: なし (0)"}) << "\n";
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  language = language_from_environment();
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) {
    std::cerr << help_text("", language);
    return exit_usage;
  }
  const std::string command = args.front();
  args.erase(args.begin());
  if (command == "--version" || command == "-V") {
    std::cout << "drel-bank " DREL_PACKAGE_VERSION "\n";
    return std::cout.good() ? 0 : 1;
  }
  if (command == "--help" || command == "-h" || command == "help") {
    std::cout << help_text(args.empty() ? "" : args.front(), language);
    return 0;
  }
  if (command != "check" && command != "build" && command != "source" && command != "show") {
    return usage_error("", {"unknown command " + command, "知らないコマンドです: " + command});
  }
  if (wants_help(args)) {
    std::cout << help_text(command, language);
    return 0;
  }
  if (command == "check") return run_check(args);
  if (command == "build") return run_build(args);
  if (command == "source") return run_source(args);
  return run_show(args);
}
