// drel-bank: the command line over the bank rules.
#include <sys/stat.h>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "base/safe_file.h"
#include "tools/drel_bank/bank_build.h"
#include "tools/drel_bank/bank_check.h"
#include "tools/drel_bank/bank_fix.h"
#include "tools/drel_bank/bank_list.h"
#include "tools/drel_bank/bank_source.h"
#include "tools/drel_bank/bank_template.h"
#include "tools/drel_bank/course_package.h"
#include "tools/drel_bank/definition_check.h"
#include "tools/drel_bank/definition_source.h"
#include "tools/drel_bank/device_names.h"
#include "tools/drel_bank/diagnostic.h"
#include "tools/drel_bank/file_io.h"
#include "tools/drel_bank/file_kind.h"
#include "tools/drel_bank/help_text.h"
#include "tools/drel_bank/nearest_word.h"
#include "tools/drel_bank/page_site.h"
#include "tools/drel_bank/shift_jis.h"
#include "tools/drel_bank/variant_choice.h"
#include "tools/drel_bank/visible_text.h"
#include "tools/drel_bank/zip_archive.h"

namespace {

using namespace drel_bank;

// Status for a wrong command line and for an input that cannot be read. Status 1 means that the
// contents were refused, or for `new` that the file exists; a failed write has its own status in
// safe_file, so a caller can tell the three apart.
constexpr int exit_usage = 2;

// Set once at the start of main, before anything is printed. say and the calls that format
// diagnostics, help and lists read it, so a message built before that point would come out in
// English.
Language language = Language::english;

// Picks one of two finished wordings. Both are built before the call, so the arguments of the
// English and the Japanese text are evaluated whichever one is printed, and both need valid format
// arguments.
std::string say(const Text& text) {
  return text.in(language);
}

// Returns the status instead of ending the program, so a command can report and leave in one
// return statement. Only the problem goes through visible_text, because it can quote an argument
// as typed; the command is a literal from the caller. An empty command drops its blank too, which
// gives "drel-bank --help".
int usage_error(const std::string& command, const Text& problem) {
  std::cerr << "drel-bank: " << visible_text(say(problem)) << "\n"
            << say({"Run \"drel-bank " + command + (command.empty() ? "" : " ") +
                        "--help\" for help.",
                    "\"drel-bank " + command + (command.empty() ? "" : " ") +
                        "--help\" で使い方を表示します。"})
            << "\n";
  return exit_usage;
}

// Looks at every argument without parsing options, so a help request wins over other mistakes on
// the line, even when it stands where an option would expect its value.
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

// What a bank holds, for the line that says what was written: "24 questions, 72 variants".
std::string bank_contents(const std::string& bank) {
  // The index comes from a fresh check of the bytes, so the numbers describe the bank itself and
  // not what a build or a request assumed about it.
  const CheckResult checked = check_bank(bank);
  int questions = 0;
  int variants = 0;
  // A question counts once it has at least one variant: counts of 3, 0 and 2 give 2 questions and
  // 5 variants.
  for (int count : checked.index.variant_count) {
    questions += count > 0 ? 1 : 0;
    variants += count;
  }
  return say({format("%d question%s, %d variant%s", questions, questions == 1 ? "" : "s", variants,
                     variants == 1 ? "" : "s"),
              format("%d 問、変種 %d 個", questions, variants)});
}

// The one line after a file was written: its name, what it holds and its size.
void say_written(const std::string& path, const std::string& what, size_t bytes) {
  // Call this after write_output has returned 0, and not for "-": the line goes to standard
  // output, where it would mix with the contents just written there.
  std::cout << visible_text(say(
                   {format("drel-bank: wrote %s: %s, %zu bytes", path.c_str(), what.c_str(), bytes),
                    format("drel-bank: %s を書きました (%s、%zu バイト)", path.c_str(),
                           what.c_str(), bytes)}))
            << "\n";
}

// A file that cannot be read is a fault of the command line: reported in one line, status 2.
bool read_or_report(const std::string& path, std::string& contents) {
  // The reason comes in both languages, so each wording quotes its own. After false the message is
  // already out and the caller has only to choose its status; check goes on to its next file, the
  // other commands stop.
  Text error;
  if (read_whole_file(path, contents, error)) return true;
  std::cerr << visible_text(
                   say({format("drel-bank: cannot read %s: %s", path.c_str(), error.en.c_str()),
                        format("drel-bank: %s が読めません: %s", path.c_str(), error.ja.c_str())}))
            << "\n";
  return false;
}

// Writes what a command made to `path` ("-": standard output); a failed write is said in one
// line, status 5.
int write_output(const std::string& path, const std::string& contents) {
  std::string error;
  bool written = false;
  if (path == "-") {
    // The chain stops at the first step that fails, so nothing is committed after a failed write.
    safe_file::Output out;
    written = out.open_standard_output(error) && out.write(contents) && out.commit(error);
    // write is given no place for a reason, so after it fails error is still empty; commit is then
    // called to supply the text for the message below.
    if (!written && error.empty()) out.commit(error);
  } else {
    // A named file is written through the atomic writer, unlike standard output, which takes the
    // bytes as a stream.
    written = write_file_atomically(path, contents, error);
  }
  if (written) return 0;
  std::cerr << visible_text(path + ": " +
                            say({format("error: cannot write the file: %s", error.c_str()),
                                 format("エラー: ファイルが書けません: %s", error.c_str())}))
            << "\n";
  return safe_file::kExitCannotWrite;
}

// An output that is the file a command reads would destroy it: refused before anything is read
// or written, in one line naming both, status 2.
bool output_is_input(const std::string& output, const std::string& input, const Text& what) {
  // "-" means standard output here, not a file of that name, so it is ruled out before the two
  // paths are compared. True means that the message is printed and the caller must end with
  // exit_usage.
  if (output == "-" || !safe_file::same_file(output, input)) return false;
  std::cerr << visible_text(say(
                   {format("drel-bank: -o %s is the same file as the %s %s: nothing was written",
                           output.c_str(), what.en.c_str(), input.c_str()),
                    format("drel-bank: -o %s は%s %s と同じファイルです (何も書いていません)",
                           output.c_str(), what.ja.c_str(), input.c_str())}))
            << "\n";
  return true;
}

// A UTF-8 source given where a bank belongs: said in one line, instead of an error per line.
bool source_given_as_bank(const std::string& path, const std::string& contents) {
  // Both conditions are needed. Text that looks like a source but passes check_bank without errors
  // still counts as a bank, so the guess alone does not refuse a file. After true the message is
  // out and the caller ends with status 1.
  if (!looks_like_source(contents) || check_bank(contents).errors() == 0) return false;
  std::cerr << visible_text(say(
                   {format("drel-bank: %s is a UTF-8 source, not a Shift-JIS bank (\"drel-bank "
                           "build\" makes the bank from it)",
                           path.c_str()),
                    format("drel-bank: %s は UTF-8 のソースで、Shift-JIS の問題集ではありません "
                           "(\"drel-bank build\" で問題集を作ります)",
                           path.c_str())}))
            << "\n";
  return true;
}

// How check and build report. As json the diagnostics go to standard output as one document, and
// the closing lines meant for people are left out so that they do not break it.
enum class Output { text, json };

// Reads "--format=text|json"; false for another value.
bool output_format(const std::string& value, Output& output) {
  // An unknown value leaves output as it was; the caller reports the usage error under its own
  // command name.
  if (value == "text") {
    output = Output::text;
  } else if (value == "json") {
    output = Output::json;
  } else {
    return false;
  }
  return true;
}

std::string totals(int errors, int warnings) {
  // The counts are passed in rather than taken from a list; 1 and 2 give "1 error, 2 warnings" in
  // English, while Japanese needs no plural.
  return say({format("%d error%s, %d warning%s", errors, errors == 1 ? "" : "s", warnings,
                     warnings == 1 ? "" : "s"),
              format("エラー %d 件、警告 %d 件", errors, warnings)});
}

// Errors, and only the warnings at the given lines (first to last), unless all are wanted.
void print_concerning(std::ostream& out, const std::string& file,
                      const std::vector<Diagnostic>& diagnostics, int first, int last, bool all) {
  // Both ends of the range are included. A range such as 0 to -1 holds no line, so a caller that
  // passes it gets the errors alone unless it asks for everything.
  for (const Diagnostic& d : diagnostics) {
    if (all || d.severity == Severity::error || (d.line >= first && d.line <= last)) {
      out << format_diagnostic(file, d, language);
    }
  }
}

// Reads "--name VALUE" or "--name=VALUE" at args[i]; advances i past what it took.
bool option_value(const std::vector<std::string>& args, size_t& i, const std::string& name,
                  std::string& value) {
  // False means either that args[i] is another option or that this one is last and lacks its
  // value. The caller then reaches its branch for unknown options, which is why some of those
  // messages also mention a missing value.
  const std::string& a = args[i];
  if (a == name) {
    if (i + 1 >= args.size()) return false;
    // The next argument is taken whatever it looks like. That lets "-o -" name standard output,
    // but "-o --strict" would also take "--strict" as the file name.
    value = args[++i];
    return true;
  }
  // rfind with position 0 is a prefix test. The "=" is part of the prefix, so "--settle" does not
  // match "--set". "--set=3" gives "3", and "--set=" gives an empty value and still returns true,
  // so callers that need text must test for it.
  if (a.rfind(name + "=", 0) == 0) {
    value = a.substr(name.size() + 1);
    return true;
  }
  return false;
}

bool parse_number(const std::string& text, int& value) {
  // Six digits at most keep the value at 999999 or below, so atoi cannot overflow. Signs and
  // blanks are refused with the other non-digits, and leading zeros are accepted: "007" gives 7.
  // On false, value is not touched.
  if (text.empty() || text.size() > 6) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  value = std::atoi(text.c_str());
  return true;
}

// A finding about the file's name rather than its contents.
void check_file_name(const std::string& file, std::vector<Diagnostic>& diagnostics) {
  // The finding rests on the name alone, so it applies to banks and definition files alike. As a
  // warning it changes the exit status only under --strict.
  const std::string device = dos_device_name(file);
  if (device.empty()) return;
  Diagnostic d;
  d.code = "device-name";
  // The finding has no place in the contents, so it is pinned to the first character to fit the
  // usual form of a diagnostic.
  d.line = 1;
  d.column = 1;
  d.severity = Severity::warning;
  d.message = {format("MS-DOS opens the device %s for this name (with any extension): the "
                      "drill cannot read a bank under it",
                      device.c_str()),
               format("MS-DOS はこの名前 (拡張子を問わず) でデバイス %s を開きます: この名前の"
                      "問題集は Drel で読めません",
                      device.c_str())};
  // Put in front so that it is printed before the findings about the contents.
  diagnostics.insert(diagnostics.begin(), d);
}

// The whole command line is read before any file is opened, so a wrong option ends the command
// before any result is printed. Files are then checked one by one; a file that cannot be read does
// not stop the rest, and the status is decided after the last one.
int run_check(const std::vector<std::string>& args) {
  bool strict = false;
  Output output = Output::text;
  std::vector<std::string> files;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    std::string value;
    if (a == "--strict") {
      strict = true;
    } else if (option_value(args, i, "--format", value)) {
      if (!output_format(value, output)) {
        return usage_error("check", {"--format is text or json", "--format は text か json です"});
      }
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
  std::vector<std::pair<std::string, std::vector<Diagnostic>>> found;
  std::vector<Diagnostic> all;
  for (const std::string& file : files) {
    std::string contents;
    if (!read_or_report(file, contents)) {
      unreadable = true;
      // The unreadable file counts in the total of errors but gets no entry in found, so the JSON
      // does not list it; its message is on standard error and the final status shows it.
      ++errors;
      continue;
    }
    // A source read as a bank gives an error on every line: one says what the file is.
    CheckResult result;
    // The name and the contents are both offered to the test, and the answer decides which checker
    // reads the file.
    if (looks_like_definitions(file, contents)) {
      // A definition file is checked as the framework reads it.
      result.diagnostics = check_definitions(contents);
    } else {
      // contents is moved into the shared string here. Anything that needs the text of the file
      // must come before this line.
      result = check_bank_file(std::make_shared<const std::string>(std::move(contents)));
    }
    // This has to come before the printing and counting below, or the warning about the name would
    // be missing from the output, the totals and the --strict result.
    check_file_name(file, result.diagnostics);
    // Text is printed file by file, while JSON waits until after the loop because one document
    // covers every file.
    if (output == Output::text) print_diagnostics(std::cout, file, result.diagnostics);
    errors += count_severity(result.diagnostics, Severity::error);
    warnings += count_severity(result.diagnostics, Severity::warning);
    // The copy into all has to come before the next line, which moves the diagnostics away. all
    // serves the summary by kind, and found keeps them by file for the JSON.
    all.insert(all.end(), result.diagnostics.begin(), result.diagnostics.end());
    found.emplace_back(file, std::move(result.diagnostics));
  }
  if (output == Output::json) {
    std::cout << diagnostics_json(found, language);
  } else {
    // Counts the files named on the command line, including any that could not be read.
    const int n = static_cast<int>(files.size());
    std::cout << say({format("%d error%s, %d warning%s in %d file%s", errors,
                             errors == 1 ? "" : "s", warnings, warnings == 1 ? "" : "s", n,
                             n == 1 ? "" : "s"),
                      format("エラー %d 件、警告 %d 件 (%d ファイル)", errors, warnings, n)})
              << "\n";
    const std::string kinds = count_by_kind(all, language);
    if (!kinds.empty()) std::cout << kinds << "\n";
  }
  // Comes first so that an unreadable file gives status 2 even when other files have errors, which
  // alone would give 1.
  if (unreadable) return exit_usage;
  // The conditional operator binds more loosely than ||, so the whole test chooses between 1 and
  // 0. With no errors and 2 warnings the status is 0, or 1 under --strict.
  return errors > 0 || (strict && warnings > 0) ? 1 : 0;
}

// `build` of a definition file's UTF-8 source: Shift-JIS with CR LF, checked as the framework
// reads it.
int build_definition_file(const std::string& source_path, const std::string& source,
                          const std::string& out_path, Output output) {
  // The conversion is done in memory and its diagnostics are printed whether or not it succeeded;
  // the output path is not touched until result.ok is known.
  const DefinitionText result = build_definitions(source);
  if (output == Output::json) {
    std::cout << diagnostics_json({{source_path, result.diagnostics}}, language);
  } else {
    print_diagnostics(std::cerr, source_path, result.diagnostics);
  }
  if (!result.ok) {
    std::cerr << say({format("drel-bank: %s not written", out_path.c_str()),
                      format("drel-bank: %s は書きませんでした", out_path.c_str())})
              << "\n";
    return 1;
  }
  const int status = write_output(out_path, result.bytes);
  // A failed write has already been reported by write_output, so its status is passed on without
  // another message.
  if (status != 0) return status;
  if (output == Output::text && out_path != "-") {
    say_written(out_path,
                say({"a definition file in Shift-JIS with CR LF",
                     "CR LF で終わる Shift-JIS の定義ファイル"}),
                result.bytes.size());
  }
  return 0;
}

// `source` of a definition file: its UTF-8 form, to edit in any editor and build back.
int definition_source(const std::string& path, const std::string& contents,
                      const std::string& out_path) {
  // The diagnostics go to standard error because standard output may carry the source itself.
  const DefinitionText result = definitions_to_source(contents);
  print_diagnostics(std::cerr, path, result.diagnostics);
  if (!result.ok) return 1;
  // No -o at all prints through std::cout, and a failure there is noticed by finish_output at the
  // end. An explicit "-" goes through write_output instead, which reports its own failure.
  if (out_path.empty()) {
    std::cout << result.bytes;
    return 0;
  }
  const int status = write_output(out_path, result.bytes);
  if (status != 0 || out_path == "-") return status;
  say_written(out_path,
              say({format("the UTF-8 source of a definition file (drel-bank build %s -o FILE.def "
                          "makes it again)",
                          out_path.c_str()),
                   format("定義ファイルの UTF-8 のソース。drel-bank build %s -o ファイル.def で"
                          "元に戻せます",
                          out_path.c_str())}),
              result.bytes.size());
  return 0;
}

// Control runs from the options to the test for one shared file, then the read, and there splits:
// a definition file goes to build_definition_file, the rest to build_bank. Both branches write
// only after a successful result, so a source with errors leaves an existing output as it was.
int run_build(const std::vector<std::string>& args) {
  std::string source_path;
  std::string bank_path;
  Output output = Output::text;
  BuildOptions options;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string value;
    // Both spellings fill the same value, and when the option is repeated the last one wins.
    if (option_value(args, i, "-o", value) || option_value(args, i, "--output", value)) {
      bank_path = value;
    } else if (args[i] == "--no-wrap") {
      options.wrap = false;
    } else if (option_value(args, i, "--format", value)) {
      if (!output_format(value, output)) {
        return usage_error("build", {"--format is text or json", "--format は text か json です"});
      }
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
  if (output_is_input(bank_path, source_path, {"source", "ソース"})) return exit_usage;
  std::string source;
  if (!read_or_report(source_path, source)) return exit_usage;
  // The name of the output and the contents of the source are asked about separately, and either
  // answer is enough to build a definition file. The name of the source plays no part.
  if (looks_like_definitions(bank_path, "") || looks_like_definitions("", source)) {
    return build_definition_file(source_path, source, bank_path, output);
  }
  const BuildResult result = build_bank(source, options);
  // JSON is printed even when there are no diagnostics, so a reader gets a document in each case;
  // the text form stays silent then and otherwise uses standard error.
  if (output == Output::json) {
    std::cout << diagnostics_json({{source_path, result.diagnostics}}, language);
  } else if (!result.diagnostics.empty()) {
    print_diagnostics(std::cerr, source_path, result.diagnostics);
    std::cerr << totals(count_severity(result.diagnostics, Severity::error),
                        count_severity(result.diagnostics, Severity::warning))
              << "\n"
              << count_by_kind(result.diagnostics, language) << "\n";
  }
  // Warnings alone do not lead here: the builder's own verdict in ok decides, not the counts
  // printed above.
  if (!result.ok) {
    std::cerr << visible_text(say({format("drel-bank: %s not written", bank_path.c_str()),
                                   format("drel-bank: %s は書きませんでした", bank_path.c_str())}))
              << "\n";
    return 1;
  }
  const int status = write_output(bank_path, result.bank);
  // The closing line is skipped for JSON as well as for "-", since in both cases standard output
  // already carries something meant for a program.
  if (status == 0 && output == Output::text && bank_path != "-") {
    say_written(bank_path, bank_contents(result.bank), result.bank.size());
  }
  return status;
}

int run_source(const std::vector<std::string>& args) {
  std::string bank_path;
  std::string out_path;
  bool all_warnings = false;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string value;
    if (option_value(args, i, "-o", value) || option_value(args, i, "--output", value)) {
      out_path = value;
    } else if (args[i] == "--warnings") {
      all_warnings = true;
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
  // Without -o the source goes to standard output and there is no path to compare, so the test is
  // made only when a path was given.
  if (!out_path.empty() && output_is_input(out_path, bank_path, {"bank", "問題集"})) {
    return exit_usage;
  }
  std::string bank;
  if (!read_or_report(bank_path, bank)) return exit_usage;
  // Definition files leave here, before source_given_as_bank, because that test runs the bank
  // rules over the contents, and those are not the rules for a definition file.
  if (looks_like_definitions(bank_path, bank)) return definition_source(bank_path, bank, out_path);
  if (source_given_as_bank(bank_path, bank)) return 1;
  const SourceResult result = bank_to_source(bank);
  // The source is the whole bank, so only what stops it concerns it; the bank's warnings are
  // check's (or --warnings').
  print_concerning(std::cerr, bank_path, result.diagnostics, 0, -1, all_warnings);
  // With --warnings the call above has already printed these findings, so the loop would print
  // them twice.
  if (!all_warnings) {
    // Characters that the source gives back as another code concern the source itself.
    for (const Diagnostic& d : result.diagnostics) {
      if (d.code == "ibm-extension") std::cerr << format_diagnostic(bank_path, d, language);
    }
  }
  if (!result.ok) return 1;
  if (out_path.empty()) {
    std::cout << result.source;
    return 0;
  }
  const int status = write_output(out_path, result.source);
  // Covers two endings at once: a failed write, already reported, and a write to "-", which must
  // not be followed by the closing line.
  if (status != 0 || out_path == "-") return status;
  say_written(out_path,
              say({format("a UTF-8 source of %s", bank_contents(bank).c_str()),
                   format("%s の UTF-8 のソース", bank_contents(bank).c_str())}),
              result.source.size());
  return 0;
}

// Output is required because the repaired bank goes to the path named by -o. Sources and
// definition files are turned away first, since the repair works on the lines of a bank.
int run_fix(const std::vector<std::string>& args) {
  std::string bank_path;
  std::string out_path;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string value;
    if (option_value(args, i, "-o", value) || option_value(args, i, "--output", value)) {
      out_path = value;
    } else if (args[i].size() > 1 && args[i][0] == '-') {
      return usage_error("fix",
                         {"unknown option " + args[i], "知らないオプションです: " + args[i]});
    } else if (bank_path.empty()) {
      bank_path = args[i];
    } else {
      return usage_error("fix", {"one bank only", "問題集はひとつだけです"});
    }
  }
  if (bank_path.empty() || out_path.empty()) {
    return usage_error("fix",
                       {"fix needs BANK and -o FIXED", "問題集と -o 直した問題集 が要ります"});
  }
  std::string bank;
  if (!read_or_report(bank_path, bank)) return exit_usage;
  if (source_given_as_bank(bank_path, bank)) return 1;
  if (looks_like_definitions(bank_path, bank)) {
    std::cerr << visible_text(say(
                     {format("drel-bank: %s is a definition file, not a bank (\"drel-bank check "
                             "%s\" checks it)",
                             bank_path.c_str(), bank_path.c_str()),
                      format("drel-bank: %s は定義ファイルで、問題集ではありません (\"drel-bank "
                             "check %s\" で検査できます)",
                             bank_path.c_str(), bank_path.c_str())}))
              << "\n";
    return 1;
  }
  const FixResult result = fix_bank(bank);
  // These are printed even when the repair succeeded.
  print_diagnostics(std::cerr, bank_path, result.diagnostics);
  if (!result.ok) {
    std::cerr << say({format("drel-bank: %s not written", out_path.c_str()),
                      format("drel-bank: %s は書きませんでした", out_path.c_str())})
              << "\n";
    return 1;
  }
  const int status = write_output(out_path, result.bank);
  if (status != 0) return status;
  if (out_path != "-") {
    say_written(out_path,
                say({format("%d lines, %d line ends made CR LF, %d lines padded to 40 bytes, %d "
                            "cut to 40 bytes",
                            result.lines, result.line_ends, result.padded, result.trimmed),
                     format("%d 行。行末を CR LF にした行 %d、40 バイトに詰めた行 %d、40 バイトに"
                            "切った行 %d",
                            result.lines, result.line_ends, result.padded, result.trimmed)}),
                result.bank.size());
  }
  // The repaired bytes are checked again, because what is wrong in a bank can go beyond line ends
  // and line lengths. By now the file is written, so status 1 from here means that the file exists
  // but still has errors, unlike the status 1 above for a file that was not written.
  const int left = check_bank(result.bank).errors();
  if (left > 0) {
    std::cerr << visible_text(say(
                     {format("drel-bank: the drill still refuses %s (%d error%s: drel-bank check "
                             "%s)",
                             out_path.c_str(), left, left == 1 ? "" : "s", out_path.c_str()),
                      format("drel-bank: Drel はまだ %s を受け付けません (エラー %d 件: "
                             "drel-bank check %s)",
                             out_path.c_str(), left, out_path.c_str())}))
              << "\n";
    return 1;
  }
  return 0;
}

int run_new(const std::vector<std::string>& args) {
  std::string path;
  for (const std::string& a : args) {
    if (a.size() > 1 && a[0] == '-') {
      return usage_error("new", {"unknown option " + a, "知らないオプションです: " + a});
    }
    if (!path.empty()) return usage_error("new", {"one file only", "ファイルはひとつだけです"});
    path = a;
  }
  if (path.empty()) {
    return usage_error("new", {"new needs the FILE to write", "書くファイルの名前が要ります"});
  }
  // Created exclusively: a file that takes the name meanwhile is never replaced.
  std::string error;
  // The outcome is read below from error and error_number, not from the return values: error still
  // empty after these steps counts as success.
  safe_file::Output out;
  if (out.open_new(path, error)) {
    out.write(bank_template(language));
    out.commit(error);
  }
  // Tested before the general case so that a name already in use ends with status 1 and its own
  // message, not with the status for a failed write.
  if (out.error_number() == EEXIST) {
    std::cerr << visible_text(say(
                     {format("drel-bank: %s exists already: it is left as it is", path.c_str()),
                      format("drel-bank: %s はすでにあります (そのままにします)", path.c_str())}))
              << "\n";
    return 1;
  }
  if (!error.empty()) {
    // The file is named in front; the reason alone is wanted after it.
    const std::string prefix = "cannot write " + path + ": ";
    // Text with another beginning is left whole. For a file q.txt, "cannot write q.txt: disk full"
    // becomes "disk full", so the path is not printed twice in the line below.
    if (error.compare(0, prefix.size(), prefix) == 0) error.erase(0, prefix.size());
    std::cerr << visible_text(path + ": " +
                              say({format("error: cannot write the file: %s", error.c_str()),
                                   format("エラー: ファイルが書けません: %s", error.c_str())}))
              << "\n";
    return safe_file::kExitCannotWrite;
  }
  std::cout << visible_text(say(
                   {format("drel-bank: wrote %s, a source of 24 questions with one variant each; "
                           "fill it in, then: drel-bank build %s -o BANK",
                           path.c_str(), path.c_str()),
                    format("drel-bank: %s に 24 問 (各 1 変種) のソースを書きました。書き込んだら "
                           "drel-bank build %s -o 問題集",
                           path.c_str(), path.c_str())}))
            << "\n";
  return 0;
}

int run_list(const std::vector<std::string>& args) {
  std::string bank_path;
  for (const std::string& a : args) {
    if (a.size() > 1 && a[0] == '-') {
      return usage_error("list", {"unknown option " + a, "知らないオプションです: " + a});
    }
    if (!bank_path.empty()) return usage_error("list", {"one bank only", "問題集はひとつだけです"});
    bank_path = a;
  }
  if (bank_path.empty()) return usage_error("list", {"no bank given", "問題集がありません"});
  std::string contents;
  if (!read_or_report(bank_path, contents)) return exit_usage;
  if (source_given_as_bank(bank_path, contents)) return 1;
  const CheckResult bank = check_bank(contents);
  // The list is printed even when the bank has errors, so the user sees what could be read; the
  // refusal follows on standard error with status 1.
  std::cout << bank_list(bank, language);
  if (bank.errors() > 0) {
    std::cerr << visible_text(
                     say({format("drel-bank: the drill refuses this bank (%d error%s: drel-bank "
                                 "check %s)",
                                 bank.errors(), bank.errors() == 1 ? "" : "s", bank_path.c_str()),
                          format("drel-bank: Drel はこの問題集を受け付けません (エラー %d 件: "
                                 "drel-bank check %s)",
                                 bank.errors(), bank_path.c_str())}))
              << "\n";
    return 1;
  }
  return 0;
}

// What `show` is asked for: a question (1-24) of a bank, its variant by number or by practice
// set (0: not given), and whether every warning of the bank is wanted.
struct ShowRequest {
  std::string bank_path;
  int question = 0;
  int variant = 0;
  int set = 0;
  bool all_warnings = false;
};

// Reads the command line of `show`; false with the status of the usage error when it is wrong.
bool parse_show_args(const std::vector<std::string>& args, ShowRequest& r, int& status) {
  for (size_t i = 0; i < args.size(); ++i) {
    std::string value;
    // The numeric options set target and name and then fall through to the shared test at the end
    // of the loop. Every other branch continues or returns, so target is not null there. A new
    // option must do one or the other.
    int* target = nullptr;
    const char* name = nullptr;
    if (option_value(args, i, "--question", value)) {
      target = &r.question;
      name = "--question";
    } else if (option_value(args, i, "--variant", value)) {
      target = &r.variant;
      name = "--variant";
    } else if (option_value(args, i, "--set", value)) {
      // Any number of digits, read as the drill reads those of /Q.
      const bool digits =
          !value.empty() && value.find_first_not_of("0123456789") == std::string::npos;
      // The text goes to drill_practice_set instead of parse_number, which would refuse more than
      // six digits. An empty value has no digits to convert and is refused with results below 1.
      r.set = digits ? drill_practice_set(value) : 0;
      if (!digits || r.set < 1) {
        status = usage_error(
            "show",
            {format("--set needs a practice set number: the drill reads /Q%s as examination mode",
                    value.c_str()),
             format("--set には練習の番号が要ります (Drel は /Q%s を試験モードとして読みます)",
                    value.c_str())});
        return false;
      }
      continue;
    } else if (args[i] == "--warnings") {
      r.all_warnings = true;
      continue;
    } else if (args[i].size() > 1 && args[i][0] == '-') {
      status = usage_error("show", {"unknown option or missing value: " + args[i],
                                    "知らないオプションか値がありません: " + args[i]});
      return false;
    } else if (r.bank_path.empty()) {
      r.bank_path = args[i];
      continue;
    } else {
      status = usage_error("show", {"one bank only", "問題集はひとつだけです"});
      return false;
    }
    // Zero is refused because 0 in the request means "not given"; if it were accepted, "--variant
    // 0" would silently show the first variant.
    if (!parse_number(value, *target) || *target < 1) {
      status = usage_error("show", {format("%s needs a number of 1 or more", name),
                                    format("%s には 1 以上の数が要ります", name)});
      return false;
    }
  }
  if (r.bank_path.empty()) {
    status = usage_error("show", {"no bank given", "問題集がありません"});
    return false;
  }
  // question starts at 0, so this one test catches both a missing --question and a number that is
  // too large, with the same message.
  if (r.question < 1 || r.question > question_count) {
    status = usage_error("show", {"--question needs a question number 1 to 24",
                                  "--question には 1～24 の問題番号が要ります"});
    return false;
  }
  // Each option selects a variant in its own way, so together they could disagree. With neither,
  // choose_variant takes the first.
  if (r.variant && r.set) {
    status = usage_error("show", {"--variant and --set exclude each other",
                                  "--variant と --set は一緒に使えません"});
    return false;
  }
  return true;
}

// Reads and checks the bank; nothing (its errors reported) with the status to end with when it
// cannot be read (2), is a source rather than a bank (1) or the drill refuses it (1).
std::optional<CheckResult> read_checked_bank(const std::string& bank_path, int& status) {
  std::string contents;
  if (!read_or_report(bank_path, contents)) {
    status = exit_usage;
    return std::nullopt;
  }
  // Set in advance for the two refusals that follow; it becomes 0 again only when the bank has
  // passed both.
  status = 1;
  if (source_given_as_bank(bank_path, contents)) return std::nullopt;
  CheckResult bank = check_bank(contents);
  if (bank.errors() > 0) {
    // Only the errors are printed here. The warnings stay in the returned result, where the caller
    // can choose the ones that matter to it.
    for (const Diagnostic& d : bank.diagnostics) {
      if (d.severity == Severity::error) std::cerr << format_diagnostic(bank_path, d, language);
    }
    std::cerr << say({"drel-bank: the drill refuses this bank",
                      "drel-bank: Drel はこの問題集を受け付けません"})
              << "\n";
    return std::nullopt;
  }
  status = 0;
  return bank;
}

// The variant to show (0-based): the practice set's, the one numbered, or the first; false with
// the status of the usage error when the number is beyond the question's variants.
bool choose_variant(const ShowRequest& r, const CheckResult& bank, int& v, int& status) {
  // The request counts questions and variants from 1 and the index from 0, so both are lowered by
  // one on the way in.
  const int q = r.question - 1;
  const int count = bank.index.variant_count[static_cast<size_t>(q)];
  v = 0;
  if (r.set) {
    // The result is used as it comes, already 0-based, while a number given by the user is lowered
    // by one below.
    v = practice_set_variant(bank.index, q, r.set);
  } else if (r.variant) {
    // For a question with 3 variants, 3 is accepted and becomes index 2, and 4 is a usage error.
    if (r.variant > count) {
      status = usage_error(
          "show", {format("question %d has %d variant%s", r.question, count, count == 1 ? "" : "s"),
                   format("問%d の変種は %d 個です", r.question, count)});
      return false;
    }
    v = r.variant - 1;
  }
  return true;
}

// The variant as the drill shows it: its heading, its text lines between rules marking the 40
// columns, what the drill leaves out, and the answer; on standard error the warnings about it.
void print_variant(const ShowRequest& r, const CheckResult& bank, int v) {
  const int q = r.question - 1;
  const size_t qs = static_cast<size_t>(q);
  const size_t vs = static_cast<size_t>(v);
  const int count = bank.index.variant_count[qs];
  const int start = bank.index.start_line[qs][vs];
  const int line_count = bank.index.line_count[qs][vs];
  const int answer = bank.index.answer[qs][vs];
  // The warnings about the lines shown, or all of them; errors have stopped the show already.
  print_concerning(std::cerr, r.bank_path, bank.diagnostics, start,
                   line_count > 0 ? start + line_count : start + shown_text_lines + 1,
                   r.all_warnings);

  // The width of 2 keeps the headings of questions 7 and 12 equally long.
  std::string label = format("【 問%2d 】 ", r.question);
  // q is 0-based, so the comparison puts exactly the first regulation_questions questions under
  // the first heading.
  label += q < regulation_questions ? "《 法規 》" : "《 工学 》";
  std::cout << label << "  "
            << say({format("variant %d of %d, line %d", v + 1, count, start),
                    format("変種 %d/%d、%d 行目", v + 1, count, start)});
  if (r.set) std::cout << "  " << practice_set_label(r.set);
  std::cout << "\n";
  // Text starts at column 2 as on the drill's screen; the rule marks the 40 columns.
  const std::string rule = " +" + std::string(line_bytes, '-');
  std::cout << rule << "\n";
  // shown_text gives the lines as the drill would show them, still in bank bytes; each is
  // converted for display before it is printed. What was left out is reported after the closing
  // rule.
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
    // A variant with two text lines more than shown_text_lines gives 2 here.
    const int hidden = line_count - 1 - shown_text_lines;
    std::cout << say({format("(%d more line%s not shown)", hidden, hidden == 1 ? "" : "s"),
                      format("(残り %d 行は表示されません)", hidden)})
              << "\n";
  }
  // Any value outside 1 to 4 is printed as no answer, so the index value is not shown as if it
  // were a choice.
  if (answer >= 1 && answer <= 4) {
    std::cout << say({format("answer: %d", answer), format("正解: %d", answer)}) << "\n";
  } else {
    std::cout << say({"answer: none (0)", "正解: なし (0)"}) << "\n";
  }
}

// Each stage either succeeds or leaves the status to return. Nothing reaches standard output
// before print_variant, so a refused request prints no partial variant there.
int run_show(const std::vector<std::string>& args) {
  ShowRequest request;
  int status = 0;
  if (!parse_show_args(args, request, status)) return status;
  const std::optional<CheckResult> bank = read_checked_bank(request.bank_path, status);
  if (!bank) return status;
  int v = 0;
  if (!choose_variant(request, *bank, v, status)) return status;
  print_variant(request, *bank, v);
  return 0;
}

// What `package` is asked for.
struct PackageRequest {
  std::string bank_path;
  std::string output;
  // Optional so that a title not given, which is then taken from the bank, differs from an empty
  // one given with "--title=", which is refused.
  std::optional<std::string> title;
  // Empty means that default_page_site supplies the place.
  std::string site;
  std::vector<std::string> definitions;
  Scorm standard = Scorm::v1_2;
};

// The longest course title a platform must keep (SCORM 2004's smallest permitted maximum).
constexpr size_t max_title_characters = 200;

bool parse_package_args(const std::vector<std::string>& args, PackageRequest& r, int& status) {
  for (size_t i = 0; i < args.size(); ++i) {
    std::string value;
    if (option_value(args, i, "-o", value) || option_value(args, i, "--output", value)) {
      r.output = value;
    } else if (option_value(args, i, "--title", value)) {
      r.title = value;
    } else if (option_value(args, i, "--site", value)) {
      r.site = value;
    } else if (option_value(args, i, "--def", value)) {
      // The one option that adds up: each --def names one more file, while for the others the last
      // value wins.
      r.definitions.push_back(value);
    } else if (option_value(args, i, "--scorm", value)) {
      if (value == "1.2") {
        r.standard = Scorm::v1_2;
      } else if (value == "2004") {
        r.standard = Scorm::v2004;
      } else {
        status = usage_error("package", {"--scorm is 1.2 or 2004", "--scorm は 1.2 か 2004 です"});
        return false;
      }
    } else if (args[i].size() > 1 && args[i][0] == '-') {
      status = usage_error("package", {"unknown option or missing value: " + args[i],
                                       "知らないオプションか値がありません: " + args[i]});
      return false;
    } else if (r.bank_path.empty()) {
      r.bank_path = args[i];
    } else {
      status = usage_error("package", {"one bank only", "問題集はひとつだけです"});
      return false;
    }
  }
  if (r.bank_path.empty()) {
    status = usage_error("package", {"no bank given", "問題集がありません"});
    return false;
  }
  if (r.output.empty()) {
    status =
        usage_error("package", {"no output file: -o FILE names the package to write",
                                "出力ファイルがありません (-o ファイル で書く先を指定します)"});
    return false;
  }
  // The output is compared with every input named so far before any of them is read. In the loop,
  // || skips the call once a clash is found, so only one message is printed.
  bool clash = output_is_input(r.output, r.bank_path, {"bank", "問題集"});
  for (const std::string& d : r.definitions) {
    clash = clash || output_is_input(r.output, d, {"definition file", "定義ファイル"});
  }
  if (clash) {
    status = exit_usage;
    return false;
  }
  return true;
}

// A title the platform shows: UTF-8 without control characters, of at most 200 characters.
bool title_acceptable(const std::string& title, int& status) {
  size_t characters = 0;
  // Bytes of the form 10xxxxxx continue a character in UTF-8, so counting the others counts
  // characters: "問A" is the 4 bytes E5 95 8F 41 and counts as 2.
  for (unsigned char c : title) characters += (c & 0xC0) != 0x80;
  // visible_text rewrites what it does not show as it stands, so a title that comes back unchanged
  // passes.
  const bool fine = !title.empty() && visible_text(title) == title;
  if (fine && characters <= max_title_characters) return true;
  status = usage_error(
      "package",
      {format("--title needs 1 to %zu characters of UTF-8 text without control characters",
              max_title_characters),
       format("--title には制御文字のない UTF-8 の文字を 1～%zu 字与えてください",
              max_title_characters)});
  return false;
}

// The title line of the bank in UTF-8, or the file's name when it has none.
std::string bank_title(const CheckResult& bank, const std::string& path) {
  std::string title = sjis_line_for_display(bank.index.title);
  // The stem drops folders and the last extension: "banks/spring.txt" gives "spring".
  if (title.empty()) title = std::filesystem::path(path).stem().string();
  return title;
}

// Reads the definition files as the page names them on drive A:: DREL.def for a file of that
// name (in any case), ZT.def for any other; false with a message when one cannot be used.
bool read_definitions(const std::vector<std::string>& paths, std::vector<DriveFile>& files,
                      int& status) {
  constexpr size_t max_definition_bytes = 64 * 1024;  // what the page accepts
  for (const std::string& path : paths) {
    std::string base = std::filesystem::path(path).filename().string();
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // the bytes of a Japanese file name can be where char is signed.
    for (char& c : base) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    DriveFile file;
    file.name = base == "drel.def" ? "DREL.def" : "ZT.def";
    for (const DriveFile& f : files) {
      // The names on the drive are compared, not the paths given: a.def and b.def both become
      // ZT.def and clash. At most two files can therefore pass, one under each name.
      if (f.name == file.name) {
        status =
            usage_error("package", {format("two definition files for %s", file.name.c_str()),
                                    format("%s の定義ファイルが二つあります", file.name.c_str())});
        return false;
      }
    }
    if (!read_or_report(path, file.bytes)) {
      status = exit_usage;
      return false;
    }
    // The limit itself is allowed: 65536 bytes pass and 65537 are refused.
    if (file.bytes.size() > max_definition_bytes) {
      status = usage_error(
          "package", {format("%s is larger than a definition file can be (64 KiB)", path.c_str()),
                      format("%s は定義ファイルとして大きすぎます (64 KiB まで)", path.c_str())});
      return false;
    }
    files.push_back(std::move(file));
  }
  return true;
}

// The time every file of the package is dated: SOURCE_DATE_EPOCH when set (a reproducible
// package), else now.
std::time_t package_time() {
  const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
  // The value must consist of digits alone: for "123a" strspn gives 3 and strlen 4, so it is
  // ignored without a message and the current time is used. Twelve digits at most also keep it
  // well within the range of strtoll.
  if (epoch && *epoch && std::strspn(epoch, "0123456789") == std::strlen(epoch) &&
      std::strlen(epoch) <= 12) {
    return static_cast<std::time_t>(std::strtoll(epoch, nullptr, 10));
  }
  return std::time(nullptr);
}

int run_package(const std::vector<std::string>& args) {
  PackageRequest r;
  int status = 0;
  // The command line and the title are judged before any file is read. From there on everything is
  // gathered in memory, and the output is not touched until the archive is complete, so a failure
  // on the way leaves an existing package as it was.
  if (!parse_package_args(args, r, status)) return status;
  if (r.title && !title_acceptable(*r.title, status)) return status;
  const std::optional<CheckResult> bank = read_checked_bank(r.bank_path, status);
  if (!bank) return status;
  CourseRequest course;
  course.standard = r.standard;
  course.title = r.title ? *r.title : bank_title(*bank, r.bank_path);
  course.bank_name = visible_text(std::filesystem::path(r.bank_path).filename().string());
  // The bank gets this fixed name in the package, whatever its own file is called; bank_name keeps
  // the original name, without its folders.
  course.bank = {"Drel.txt", ""};
  // read_checked_bank returns the findings and the index but not the bytes, so the file is read
  // again here for the contents to pack.
  if (!read_or_report(r.bank_path, course.bank.bytes)) return exit_usage;
  if (!read_definitions(r.definitions, course.definitions, status)) return status;
  const std::string site = r.site.empty() ? default_page_site() : r.site;
  Text why;
  if (!read_site(site, course.site, why)) {
    std::cerr << visible_text("drel-bank: " + say(why)) << "\n";
    return exit_usage;
  }
  // Taken once and kept, so that the course entries and the archive share the same time even if
  // the clock moves on meanwhile.
  course.mtime = package_time();
  std::string archive, error;
  if (!make_zip(course_entries(course), course.mtime, archive, error)) {
    std::cerr << say({"drel-bank: the package could not be made: " + error,
                      "drel-bank: パッケージを作れませんでした: " + error})
              << "\n";
    return 1;
  }
  return write_output(r.output, archive);
}

// What was printed must have reached standard output: a full disk or a closed pipe is an
// output failure, told apart from a faulty bank by its status.
int finish_output(int status) {
  // errno keeps the value of some earlier failure, so it is cleared first; otherwise the message
  // below could give a reason that has nothing to do with this output.
  errno = 0;
  std::cout.flush();
  // Output passes through two layers. The stream state shows failures at the C++ level, fflush
  // pushes out what stdio still holds, and ferror finds an error that an earlier write left
  // behind.
  const bool failed = !std::cout.good() || std::fflush(stdout) != 0 || std::ferror(stdout);
  if (!failed) return status;
  // An earlier write may have failed before errno was cleared, and then no system reason is left,
  // so a general text stands in for it.
  const std::string reason = errno != 0 ? std::strerror(errno) : "write error";
  std::cerr << say({"drel-bank: cannot write to standard output: " + reason,
                    "drel-bank: 標準出力に書けません: " + reason})
            << "\n";
  // Replaces the command's own status, so even a faulty bank ends with the output failure when the
  // report about it was lost.
  return safe_file::kExitCannotWrite;
}

}  // namespace

// Settles the language, takes the command's name off the arguments, answers version and help, and
// runs one command. Paths that may have printed to standard output leave through finish_output, so
// a lost output is noticed; the early errors write to standard error alone and return directly.
int main(int argc, char** argv) {
  language = language_from_environment();
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) {
    // Help that nobody asked for counts as a usage error: standard error and status 2, against
    // standard output and status 0 for --help.
    std::cerr << help_text("", language);
    return exit_usage;
  }
  const std::string command = args.front();
  args.erase(args.begin());
  if (command == "--version" || command == "-V") {
    // The version macro is joined to its neighbours by the preprocessor's rule for adjacent
    // literals, so the build must define it as a quoted string.
    std::cout << "drel-bank " DREL_PACKAGE_VERSION "\n";
    return finish_output(0);
  }
  if (command == "--help" || command == "-h" || command == "help") {
    // A word after help names the topic: "help build" prints the help of build.
    std::cout << help_text(args.empty() ? "" : args.front(), language);
    return finish_output(0);
  }
  // The command names stand here, in the list for nearest_word and in the dispatch below, and the
  // three must change together. A name added here but not to the dispatch would reach its last
  // branch and run show.
  if (command != "check" && command != "build" && command != "source" && command != "show" &&
      command != "new" && command != "list" && command != "package" && command != "fix") {
    const std::string near = nearest_word(
        command, {"check", "build", "source", "show", "new", "list", "package", "fix"});
    const std::string shown = visible_text(command);
    // An empty result means that no command is near enough to suggest, and the plain message is
    // used.
    if (!near.empty()) {
      return usage_error(
          "", {format("unknown command %s: did you mean %s?", shown.c_str(), near.c_str()),
               format("知らないコマンドです: %s (%s のことですか?)", shown.c_str(), near.c_str())});
    }
    return usage_error("", {"unknown command " + shown, "知らないコマンドです: " + shown});
  }
  // Comes after the test of the name, so an unknown command is reported even with --help, and
  // before the dispatch, so help needs no valid arguments.
  if (wants_help(args)) {
    std::cout << help_text(command, language);
    return finish_output(0);
  }
  int status = 0;
  if (command == "check") {
    status = run_check(args);
  } else if (command == "build") {
    status = run_build(args);
  } else if (command == "source") {
    status = run_source(args);
  } else if (command == "new") {
    status = run_new(args);
  } else if (command == "list") {
    status = run_list(args);
  } else if (command == "package") {
    status = run_package(args);
  } else if (command == "fix") {
    status = run_fix(args);
  } else {
    status = run_show(args);
  }
  return finish_output(status);
}
