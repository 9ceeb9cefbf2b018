/*
 * Opens a run's dump and trace targets up front and commits them once it ends; finish passes over
 * whichever one was not opened.
 */
#include "host/app/run_outputs.h"

#include <cstdio>

#include "host/frontend/messages.h"

namespace host {

bool RunOutputs::open(const HostOptions& options, bool headless, std::string& error) {
  if (headless) {
    const bool opened = options.dump == "-"
                            ? dump_.open_standard_output(error)
                            : dump_.open(options.dump, safe_file::Special::write_through, error);
    if (!opened) return false;
  }
  if (options.trace) {
    if (!trace_.open(*options.trace, safe_file::Special::write_through, error)) return false;
    trace_stream_ = std::make_unique<safe_file::OutputStream>(trace_);
  }
  return true;
}

int RunOutputs::finish(int status, bool other_failed) {
  bool failed = other_failed;
  for (safe_file::Output* out : {&dump_, &trace_}) {
    if (!out->is_open()) continue;
    std::string error;
    // A failed commit does not end the loop, so the trace is still committed after a failed dump
    // and each failure gets its message.
    if (!out->commit(error)) {
      print_message(error);
      failed = true;
    }
  }
  return failed ? safe_file::kExitCannotWrite : status;
}

}  // namespace host
