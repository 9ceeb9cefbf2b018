// The page's drel: the program on the emulated machine, its drive A: the page's files in /drel
// (the bank and the definition files the page chose), its command line the page's arguments, its
// clock the host's or a fixed one. Each marked paper goes to the page as a line of the learner's
// record; with --review (and the page's record in --history=FILE) the paper is a review paper.
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "base/exit_status.h"
#include "host/app/machine_setup.h"
#include "host/frontend/console_echo.h"
#include "host/frontend/options.h"
#include "host/frontend/program_paths.h"
#include "host/program/program.h"
#include "host/record/paper_observer.h"
#include "host/record/paper_record.h"
#include "host/record/progress.h"
#include "host/record/record_commands.h"
#include "machine/machine.h"
#include "web/page_frontend.h"
#include "web/page_host.h"

int main(int argc, char** argv) {
  // The page gives host options first (--clock=HH:MM:SS), then "--" and the program's own.
  const host::ParsedOptions parsed = host::parse_host_options(argc, argv);
  if (!parsed.error.empty()) {
    drel_page_ended(host::kExitUsage, parsed.error.c_str());
    return host::kExitUsage;
  }
  std::vector<std::string> program_args = parsed.options.program_args;
  const std::string bank = host::bank_path_from_args(program_args, "/drel");
  // A review paper: the page's bank recomposed from the page's record (of every device's papers,
  // matched by their variants), in a temporary folder of the page's own file system.
  std::string why;
  record::ReviewPaper review;
  if (parsed.options.review) {
    if (!review.prepare(parsed.options.history, bank, why, true)) {
      drel_page_ended(host::kExitUsage, why.c_str());
      return host::kExitUsage;
    }
    std::vector<std::string> args;
    for (const std::string& arg : program_args) {
      const bool bank_or_set = arg.size() >= 2 && (arg[0] == '/' || arg[0] == '-') &&
                               (arg[1] == 'F' || arg[1] == 'f' || arg[1] == 'Q' || arg[1] == 'q');
      if (!bank_or_set) args.push_back(arg);
    }
    args.push_back("/F" + review.path());
    args.push_back("/Q1");
    program_args = std::move(args);
  }
  // The program's own arguments in Shift-JIS, as MS-DOS's command tail holds them.
  const std::optional<std::vector<std::string>> dos_args =
      host::dos_program_args(program_args, &why);
  if (!dos_args) {
    drel_page_ended(host::kExitUsage, why.c_str());
    return host::kExitUsage;
  }
  const std::vector<std::string>& args = *dos_args;

  machine::MachineConfig config;
  config.program_dir = "/drel";
  config.current_dir = "/drel";
  config.fixed_clock = parsed.options.clock;
  machine::Machine machine(config);
  web::PageFrontend page;
  page.set_marks(parsed.options.marks);
  machine.set_host(&page);
  record::PaperObserver observer(parsed.options.review ? review.path() : bank, "page",
                                 [](const record::PaperRecord&) {});
  if (parsed.options.review) {
    observer.set_review(record::record_bank_path(bank), review.original(), review.variant_map());
  }
  machine.set_observer(&observer);
  // What a review paper would pick now, for the page's panel: from the page's record as the page
  // handed it over (--history), with each paper this run marks added.
  const std::optional<record::BankVariants> variants = record::load_bank_variants(bank);
  record::History history;
  if (parsed.options.history) record::read_history_file(*parsed.options.history, history, nullptr);
  auto tell_review = [&] {
    if (!variants) return;
    const record::Progress progress =
        record::compute_progress(history, "", &*variants, "", std::time(nullptr));
    drel_page_progress(record::progress_json(progress).c_str());
  };
  observer.set_sink([&](const record::PaperRecord& paper) {
    std::string line = record::to_json_line(paper);
    line.pop_back();
    drel_page_record(line.c_str());
    history.records.push_back(paper);
    tell_review();
  });
  tell_review();
  // The program's main through the C runtime's start-up, as drel starts it.
  const int status = machine.run([] { host::start_program(); }, args);
  machine.set_observer(nullptr);
  page.present(machine);
  // As the terminal echoes it: the program's messages, when it ended with a fault.
  const std::string console = status != 0 ? host::console_echo_text(machine.console_log()) : "";
  drel_page_ended(status, console.c_str());
  return status;
}
