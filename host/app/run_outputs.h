// The files a run writes besides the screen: the headless front end's dumps and the trace. They
// are opened before the program starts, so that a target that cannot be written stops the run at
// once, and put in place after it ends.
#pragma once

#include <memory>
#include <ostream>
#include <string>

#include "base/safe_file.h"
#include "base/safe_file_stream.h"
#include "host/frontend/options.h"

namespace host {

class RunOutputs {
 public:
  // Opens the dump output (for the headless front end: `--dump`, standard output by default) and
  // the trace (`--trace`). False with error ("cannot write FILE: why").
  bool open(const HostOptions& options, bool headless, std::string& error);

  safe_file::Output& dump() { return dump_; }
  // The trace's stream, or nullptr without --trace.
  std::ostream* trace() { return trace_stream_.get(); }

  // Puts the outputs in place. Returns `status` when they (and whatever else the run wrote, as
  // `other_failed` tells) were written; otherwise says why on standard error and returns
  // safe_file::kExitCannotWrite.
  int finish(int status, bool other_failed = false);

 private:
  safe_file::Output dump_;
  safe_file::Output trace_;
  std::unique_ptr<safe_file::OutputStream> trace_stream_;
};

}  // namespace host
