// The headless front end: types a key script one key at a time, whenever the program finds the
// keyboard buffer empty, and writes screen dumps (and PNGs) when the script asks for them.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "base/safe_file.h"
#include "host/frontend/options.h"
#include "host/frontend/run_result.h"
#include "host/headless/key_script.h"
#include "machine/machine.h"

namespace host {

class HeadlessFrontend : public machine::HostHooks {
 public:
  // `dump` is an open output for the text dumps (its failures are reported when its owner commits
  // it); `png_pattern` names the PNG files ("%d" = the dump's number), drawn with the marking's
  // shapes when `marks`.
  HeadlessFrontend(KeyScript script, safe_file::Output& dump,
                   std::optional<std::string> png_pattern, bool marks = false);
  void idle(machine::Machine& machine) override;
  // Set when a PNG could not be written.
  const std::string& error() const { return error_; }
  // True when the run ended because the script ran out.
  bool stopped() const { return stopped_; }

 private:
  void take_dump(machine::Machine& machine);

  KeyScript script_;
  size_t next_ = 0;
  safe_file::Output& dump_;
  std::optional<std::string> png_pattern_;
  bool marks_ = false;
  int dumps_ = 0;
  std::string error_;
  bool stopped_ = false;
};

// Runs the program on the machine with the headless front end: the key script typed, the dumps
// written to `dump` (opened for options.dump; its owner commits it) and, with options.png, as PNG
// files (a PNG that could not be written is the result's output failure).
RunResult run_headless(machine::Machine& machine, const std::function<void()>& entry,
                       const HostOptions& options, KeyScript script, safe_file::Output& dump);

// "%d" in the pattern replaced by the number.
std::string numbered_path(const std::string& pattern, int number);

}  // namespace host
