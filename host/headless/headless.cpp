/*
 * Plays a key script to the program in place of a user. run_headless() installs a HeadlessFrontend
 * as the machine's host and runs the program; each idle() call then moves `next_` on through the
 * script, taking dumps and typing at most one key. When no steps are left it stops the machine,
 * and run_headless() gathers the outcome into a RunResult.
 */
#include "host/headless/headless.h"

#include <memory>

#include "base/exit_status.h"
#include "host/frontend/messages.h"
#include "host/headless/png_dump.h"
#include "render/text_dump.h"

namespace host {

// `dump` is kept by reference, so it must outlive this object.
HeadlessFrontend::HeadlessFrontend(KeyScript script, safe_file::Output& dump,
                                   std::optional<std::string> png_pattern, bool marks)
    : script_(std::move(script)),
      dump_(dump),
      png_pattern_(std::move(png_pattern)),
      marks_(marks) {}

void HeadlessFrontend::idle(machine::Machine& machine) {
  // Dumps in a row are all taken in this one call, before the next key is pushed, so they show the
  // screen as it was before that key.
  while (next_ < script_.steps.size() && script_.steps[next_].dump) {
    ++next_;
    take_dump(machine);
  }
  if (next_ < script_.steps.size()) {
    machine.push_key(script_.steps[next_++].key_code);
    return;
  }
  // Also reached in the same call as trailing dumps, and at the first wait when the script is
  // empty.
  std::fprintf(stderr, "drel: %s\n",
               tr("the key script ran out while the program waited for a key"));
  stopped_ = true;
  machine.stop(kExitKeysRanOut);
}

void HeadlessFrontend::take_dump(machine::Machine& machine) {
  // Counted before use, so the first dump is number 1 in both the text and the PNG name.
  ++dumps_;
  auto snapshot = std::make_unique<machine::DisplaySnapshot>();
  machine.snapshot(*snapshot);
  std::string text = render::text_dump(*snapshot, dumps_);
  // Each dump goes out whole as it is taken (to a pipe, for instance).
  if (dump_.write(text)) dump_.flush();
  if (png_pattern_) {
    std::string path = numbered_path(*png_pattern_, dumps_);
    std::string why;
    // The write stands first in the condition, so later pictures are still tried after a failure,
    // while the first reason is the one kept.
    if (!write_dump_png(*snapshot, path, marks_, why) && error_.empty()) {
      error_ = why;
    }
  }
}

RunResult run_headless(machine::Machine& machine, const std::function<void()>& entry,
                       const HostOptions& options, KeyScript script, safe_file::Output& dump) {
  RunResult result;
  HeadlessFrontend headless(std::move(script), dump, options.png, options.marks);
  machine.set_host(&headless);
  result.status = machine.run(entry, options.program_args);
  // `headless` is local; the machine must not keep a pointer to it after the return.
  machine.set_host(nullptr);
  result.stopped_by_host = headless.stopped();
  if (!headless.error().empty()) {
    result.error = headless.error();
    result.output_failed = true;
  }
  return result;
}

std::string numbered_path(const std::string& pattern, int number) {
  std::string out;
  for (size_t i = 0; i < pattern.size(); ++i) {
    // Every "%d" is replaced, so "a%d-%d.png" with 3 gives "a3-3.png"; any other "%" is copied as
    // it is. A pattern without "%d" yields the same path for each dump.
    if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 'd') {
      out += std::to_string(number);
      ++i;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

}  // namespace host
