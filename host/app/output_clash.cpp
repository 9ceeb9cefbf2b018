/*
 * Finds out before a run whether a file it would write is also one it reads, or is written under
 * two options. It gathers the outputs in use, then compares each with the bank, the definition
 * files and the outputs gathered before it, and returns the message for the first match, or an
 * empty string. drel_main calls it before RunOutputs opens anything, so a clash is reported while
 * the files are still untouched. The arguments must be the host's own, not the Shift-JIS ones,
 * since the bank's host path is worked out from them.
 */
#include "host/app/output_clash.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "base/charset/visible_text.h"
#include "base/safe_file.h"
#include "host/frontend/messages.h"
#include "host/frontend/program_paths.h"
#include "host/headless/headless.h"

namespace host {

namespace {

// `option` is also the key that groups entries: those with equal text belong to one option and are
// not compared with each other.
struct Named {
  std::string option;  // "--dump=FILE" as given, or the input's kind
  std::string path;
};

// The definition files the framework may read: through ZTDEF (a name with a dot is the shared
// file itself, else the folder of both), then the program folder's.
std::vector<std::string> definition_files(const std::optional<std::string>& ztdef,
                                          const std::string& program_dir) {
  // Lists candidates without looking whether they exist. An empty ZTDEF adds nothing, like an
  // unset one, and the program folder's pair is listed in either case.
  std::vector<std::string> files;
  if (ztdef && !ztdef->empty()) {
    const std::string named = program_path_on_host(*ztdef, program_dir);
    const bool is_file = ztdef->find('.') != std::string::npos;
    std::string folder = named;
    if (is_file) {
      const size_t slash = named.rfind('/');
      // The private file is looked for beside a shared file named directly: sub/my.cfg gives the
      // folder sub, and a name without a slash the current folder.
      folder = slash == std::string::npos ? "." : named.substr(0, slash);
      files.push_back(named);
    } else {
      files.push_back(name_in_folder(folder, "ZT.def"));
    }
    files.push_back(name_in_folder(folder, "DREL.def"));
  }
  files.push_back(name_in_folder(program_dir, "ZT.def"));
  files.push_back(name_in_folder(program_dir, "DREL.def"));
  return files;
}

// For names in messages only; the comparisons take the paths unchanged.
std::string visible(const std::string& s) {
  return charset::visible_text(s);
}

}  // namespace

std::string output_clash(const HostOptions& options, bool headless,
                         const std::vector<std::string>& host_args, const std::string& program_dir,
                         const std::optional<std::string>& ztdef, int dumps,
                         const std::optional<std::string>& history) {
  std::vector<Named> outputs;
  // "-" stands for standard output, so there is no file to compare.
  if (headless && options.dump != "-") outputs.push_back({"--dump=" + options.dump, options.dump});
  if (headless && options.png) {
    // The pictures the script's dumps write (one name for all of them without "%d").
    const int pictures = std::min(std::max(dumps, 1), 1000);
    // At least one name is checked, even for a script without dumps. With three dumps, p%d.png
    // adds a path for each of the pictures 1 to 3, while p.png gives the same path again at n = 2
    // and the loop stops after one entry.
    for (int n = 1; n <= pictures; ++n) {
      const std::string path = numbered_path(*options.png, n);
      if (n > 1 && path == numbered_path(*options.png, 1)) break;
      outputs.push_back({"--png=" + *options.png, path});
    }
  }
  if (options.trace && *options.trace != "-") {
    outputs.push_back({"--trace=" + *options.trace, *options.trace});
  }
  // This is the path drel_main settled on, which can be the user's default record, so the label is
  // built from it and may show an option nobody typed.
  if (history) outputs.push_back({"--history=" + *history, *history});
  if (outputs.empty()) return {};
  const std::string bank = bank_path_from_args(host_args, program_dir);
  const std::vector<std::string> definitions = definition_files(ztdef, program_dir);
  for (size_t i = 0; i < outputs.size(); ++i) {
    const Named& out = outputs[i];
    if (safe_file::same_file(out.path, bank)) {
      return format_message(tr("%s names the same file as the bank %s: nothing was run"),
                            visible(out.option).c_str(), visible(bank).c_str());
    }
    for (const std::string& def : definitions) {
      if (safe_file::same_file(out.path, def)) {
        return format_message(
            tr("%s names the same file as the definition file %s: nothing was run"),
            visible(out.option).c_str(), visible(def).c_str());
      }
    }
    // Looking only at earlier entries compares each pair once and names the options in the order
    // they were gathered.
    for (size_t j = 0; j < i; ++j) {
      // The label test comes first, so the pictures of one --png skip the file comparison; 1000 of
      // them would otherwise need 1000 * 999 / 2 = 499500 calls.
      if (outputs[j].option != out.option && safe_file::same_file(out.path, outputs[j].path)) {
        return format_message(tr("%s and %s name the same file: nothing was run"),
                              visible(outputs[j].option).c_str(), visible(out.option).c_str());
      }
    }
  }
  return {};
}

}  // namespace host
