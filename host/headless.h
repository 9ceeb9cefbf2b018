// The headless front end: types a key script one key at a time, whenever the program finds the
// keyboard buffer empty, and writes screen dumps (and PNGs) when the script asks for them.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "host/key_script.h"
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

// "%d" in the pattern replaced by the number.
std::string numbered_path(const std::string& pattern, int number);

}  // namespace host
