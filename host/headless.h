// The headless front end: types a key script one key at a time, whenever the program finds the
// keyboard buffer empty, and writes screen dumps (and PNGs) when the script asks for them.
#pragma once

#include <cstdio>
#include <functional>
#include <optional>
#include <string>

#include "host/key_script.h"
#include "host/options.h"
#include "host/run_result.h"
#include "machine/machine.h"

namespace host {

class HeadlessFrontend : public machine::HostHooks {
 public:
  // `dump` is an open stream for the text dumps; `png_pattern` names the PNG files ("%d" = the
  // dump's number).
  HeadlessFrontend(KeyScript script, std::FILE* dump, std::optional<std::string> png_pattern);
  void idle(machine::Machine& machine) override;
  // Set when a dump or PNG could not be written.
  const std::string& error() const { return error_; }
  // True when the run ended because the script ran out.
  bool stopped() const { return stopped_; }

 private:
  void take_dump(machine::Machine& machine);

  KeyScript script_;
  size_t next_ = 0;
  std::FILE* dump_;
  std::optional<std::string> png_pattern_;
  int dumps_ = 0;
  std::string error_;
  bool stopped_ = false;
};

// Runs the program on the machine with the headless front end: the key script typed, the dumps
// written to options.dump ("-" for standard output) and, with options.png, as PNG files.
RunResult run_headless(machine::Machine& machine, const std::function<void()>& entry,
                       const HostOptions& options, KeyScript script);

// "%d" in the pattern replaced by the number.
std::string numbered_path(const std::string& pattern, int number);

}  // namespace host
