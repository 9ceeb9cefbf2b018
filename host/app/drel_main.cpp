#include "host/app/drel_main.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "base/exit_status.h"
#include "host/app/help_text.h"
#include "host/app/machine_setup.h"
#include "host/app/output_clash.h"
#include "host/app/process_setup.h"
#include "host/app/run_notes.h"
#include "host/app/run_outputs.h"
#include "host/app/run_report.h"
#include "host/app/user_settings.h"
#include "host/frontend/messages.h"
#include "host/frontend/options.h"
#include "host/frontend/program_paths.h"
#include "host/headless/headless.h"
#include "host/headless/key_script.h"
#include "host/program/program.h"
#include "host/record/record_commands.h"
#include "host/record/record_xapi.h"
#include "host/record/recorder.h"
#include "machine/machine.h"

namespace {

using host::format_message;
using host::tr;

int fail(const std::string& message, int status = host::kExitUsage) {
  host::print_message(message);
  return status;
}

// The help or the version on standard output; a write that fails is reported like any other.
int print_text(const char* text) {
  if (std::fputs(text, stdout) < 0 || std::fflush(stdout) != 0) {
    return fail(std::string("cannot write standard output: ") + std::strerror(errno),
                host::kExitCannotWrite);
  }
  return 0;
}

// The front end the options ask for: automatic is headless with a key script, the terminal when
// drel runs in one, and none otherwise (with *error saying why). One the build does not have is
// an error too.
std::optional<host::Frontend> resolve_frontend(const host::HostOptions& options,
                                               const host::FrontEnds& frontends,
                                               std::string* error) {
  if (options.frontend == host::Frontend::terminal ? !frontends.terminal
      : options.frontend == host::Frontend::window ? !frontends.window
                                                   : false) {
    *error = tr("this build of drel has only the headless front end");
    return std::nullopt;
  }
  if (options.frontend != host::Frontend::automatic) return options.frontend;
  if (options.keys) return host::Frontend::headless;
  if (!frontends.terminal) {
    *error = tr("this build of drel runs headless only: give --keys=SCRIPT");
    return std::nullopt;
  }
  if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) return host::Frontend::terminal;
  *error =
      tr("standard input and output are not a terminal: run drel in a terminal, or give "
         "--keys=SCRIPT to run it headless");
  return std::nullopt;
}

host::RunResult run_frontend(host::Frontend frontend, const host::FrontEnds& frontends,
                             machine::Machine& machine, const host::HostOptions& options,
                             host::KeyScript script, safe_file::Output& dump) {
  // The program's main, started through the C runtime in host/program/: the host's one way
  // past the machine's host-facing side.
  const host::ProgramEntry entry = [] { host::start_program(); };
  switch (frontend) {
    case host::Frontend::headless:
      return host::run_headless(machine, entry, options, std::move(script), dump);
    case host::Frontend::terminal:
      return frontends.terminal(machine, entry, options);
    case host::Frontend::window:
      return frontends.window(machine, entry, options);
    case host::Frontend::automatic:
      break;  // resolved to one of the others before the run
  }
  return {};
}

// The value of ZTDEF the program finds first: the host's, else --env's, else the user's
// settings folder.
std::optional<std::string> ztdef_value(const host::HostOptions& options) {
  if (const char* ztdef = std::getenv("ZTDEF")) return std::string(ztdef);
  for (const std::string& var : options.env) {
    if (var.rfind("ZTDEF=", 0) == 0) return var.substr(6);
  }
  return host::find_user_settings(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME")).ztdef;
}

bool is_program_option(const std::string& arg, char letter) {
  return arg.size() >= 2 && (arg[0] == '/' || arg[0] == '-') &&
         (arg[1] == letter || arg[1] == letter - 'A' + 'a');
}

bool has_bank_option(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    if (is_program_option(arg, 'F')) return true;
  }
  return false;
}

// The program's arguments for a review paper: its own bank and practice set 1 in place of any
// /F and /Q given.
std::vector<std::string> review_args(const std::vector<std::string>& args,
                                     const std::string& bank) {
  std::vector<std::string> out;
  for (const std::string& arg : args) {
    if (!is_program_option(arg, 'F') && !is_program_option(arg, 'Q')) out.push_back(arg);
  }
  out.push_back("/F" + bank);
  out.push_back("/Q1");
  return out;
}

// What is wrong with the options of the learner's record together, or empty; the learner of
// --format=xapi in `actor`.
std::string record_options_error(const host::HostOptions& options,
                                 std::optional<record::XapiActor>& actor) {
  if (options.format != "text" && !options.progress) return tr("--format is for --progress");
  if (options.xapi_actor && options.format != "xapi") {
    return tr("--xapi-actor is for --format=xapi");
  }
  if (options.format == "xapi") {
    if (!options.xapi_actor) {
      return tr(
          "--format=xapi needs the learner: --xapi-actor=mailto:ADDRESS or "
          "--xapi-actor=NAME@HOMEPAGE");
    }
    actor = record::parse_xapi_actor(*options.xapi_actor, nullptr);
    if (!actor) {
      return format_message(tr("--xapi-actor takes mailto:ADDRESS or NAME@HOMEPAGE (an "
                               "account's name, then its system's http or https address), "
                               "not '%s'"),
                            options.xapi_actor->c_str());
    }
  }
  if (options.progress && options.review) {
    return tr("--progress and --review cannot be given together");
  }
  return {};
}

// --progress: reads the user's record (or the file --history names); runs no drill.
int print_progress(const host::HostOptions& options, const record::XapiActor* actor) {
  std::string error;
  std::optional<machine::MachineConfig> config = host::machine_config(options, &error);
  if (!config) return fail(error);
  const std::optional<std::string> history = record::history_path(options.history, true);
  if (!history) return fail(tr("--progress needs a history: give --history=FILE"));
  return record::print_progress(
      *history, host::bank_path_from_args(options.program_args, config->program_dir),
      has_bank_option(options.program_args), record::progress_format(options.format), actor);
}

}  // namespace

namespace host {

int drel_main(int argc, char** argv, const FrontEnds& frontends) {
  if (!host::setup_process()) return host::kExitUsage;
  host::init_messages();
  host::ParsedOptions parsed = host::parse_host_options(argc, argv);
  if (!parsed.error.empty()) return fail(parsed.error);
  const host::HostOptions& options = parsed.options;
  if (options.help) return print_text(tr(host::kHelpText));
  if (options.version) {
    return print_text(host::kVersionText);
  }

  std::optional<record::XapiActor> actor;
  if (std::string wrong = record_options_error(options, actor); !wrong.empty()) return fail(wrong);

  host::KeyScript script;
  if (options.keys) {
    script = host::parse_key_script(*options.keys);
    if (!script.error.empty()) return fail("--keys: " + script.error);
  }

  if (!frontends.knows_its_folder && !options.program_dir) {
    return fail(tr("this build of drel needs --program-dir=DIR"));
  }
  std::string error;
  if (options.progress) return print_progress(options, actor ? &*actor : nullptr);
  const std::optional<host::Frontend> frontend = resolve_frontend(options, frontends, &error);
  if (!frontend) return fail(error);
  error = host::unused_option(options, *frontend);
  if (!error.empty()) return fail(error);
  std::optional<machine::MachineConfig> config = host::machine_config(options, &error);
  if (!config) return fail(error);
  // The history file: the terminal and the window keep the user's own, a headless run only the
  // file --history names (scripts and tests never write the user's record).
  const std::optional<std::string> history =
      record::history_path(options.history, *frontend != host::Frontend::headless);
  // A review paper: the user's bank recomposed with each question's most due variant first, run
  // as practice set 1 from a private temporary folder (removed at the end).
  record::ReviewPaper review;
  std::vector<std::string> host_args = options.program_args;
  const std::string user_bank = host::bank_path_from_args(host_args, config->program_dir);
  if (options.review) {
    if (!review.prepare(history, user_bank, error)) return fail(error);
    host_args = review_args(host_args, review.path());
  }
  // The program sees its arguments in Shift-JIS.
  std::optional<std::vector<std::string>> dos_args = host::dos_program_args(host_args, &error);
  if (!dos_args) return fail(error);
  parsed.options.program_args = std::move(*dos_args);
  // An output that is an input of the run, or another output, would destroy it.
  int dumps = 0;
  for (const host::ScriptStep& step : script.steps) dumps += step.dump ? 1 : 0;
  error = host::output_clash(options, *frontend == host::Frontend::headless, host_args,
                             config->program_dir, ztdef_value(options), dumps, history);
  if (!error.empty()) return fail(error);

  machine::Machine machine(*config);
  // The dumps and the trace, opened before the program starts: a target that cannot be written
  // stops drel at once.
  host::RunOutputs outputs;
  if (!outputs.open(options, *frontend == host::Frontend::headless, error)) {
    return fail(error, host::kExitCannotWrite);
  }
  machine.set_trace(outputs.trace());

  // The learner's record of each marked paper.
  std::optional<record::Recorder> recorder;
  if (history) {
    recorder.emplace(*history, host::bank_path_from_args(host_args, config->program_dir),
                     host::frontend_name(*frontend));
    if (options.review) {
      recorder->observer().set_review(record::record_bank_path(user_bank), review.original(),
                                      review.variant_map());
    }
    machine.set_observer(&recorder->observer());
  }

  const host::RunResult result =
      run_frontend(*frontend, frontends, machine, options, std::move(script), outputs.dump());
  machine.set_observer(nullptr);
  // After the program's own messages: what it was given or read otherwise than meant.
  auto notes = [&](int status) {
    return host::run_notes(machine.file_record(), host_args, parsed.options.program_args,
                           status == host::kExitBankRefused, ztdef_value(options),
                           config->program_dir);
  };
  int status = host::report_run(machine, result, outputs, notes);
  if (recorder && !recorder->error().empty()) {
    std::fprintf(stderr, "drel: %s\n", recorder->error().c_str());
    if (status == 0) status = host::kExitCannotWrite;
  }
  return status;
}

}  // namespace host
