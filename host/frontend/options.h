// drel's host options: everything that begins with "--"; every other argument, and everything
// after a lone "--", is the program's command line.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/frontend/graphics_request.h"
#include "machine/config.h"

namespace host {

enum class Frontend { automatic, terminal, window, headless };

struct HostOptions {
  Frontend frontend = Frontend::automatic;
  std::optional<std::string> keys;  // the key script
  std::string dump = "-";           // where dumps go; "-" is standard output
  std::optional<std::string> png;   // each dump also as PNG; "%d" = the dump's number
  std::optional<std::string> trace;
  std::optional<machine::TimeOfDay> clock;
  std::optional<std::string> program_dir;
  std::vector<std::string> env;    // NAME=VALUE, in the order given
  int scale = 2;                   // window front end: integer scale
  std::vector<std::string> given;  // the options given, by name ("--keys", "--smooth")
  bool monitor_shape = false;      // window: the monitor's 4:3 instead of square pixels
  bool smooth = false;             // window: any size filled, sharp bilinear
  bool marks = false;              // pictures: the marking told by shape as well as colour
  // Terminal front end: cells or pictures.
  GraphicsRequest graphics = GraphicsRequest::automatic;
  // The learner's record: a history file, or "off" (none given: the default of the front end).
  std::optional<std::string> history;
  bool progress = false;  // print the learner's progress instead of running the drill
  bool review = false;    // run a review paper composed from the record
  // --format (with --progress): text, json, or the record itself as csv or xapi
  std::string format = "text";
  std::optional<std::string> xapi_actor;  // --xapi-actor (with --format=xapi)
  bool help = false;
  bool version = false;
  std::vector<std::string> program_args;
};

struct ParsedOptions {
  HostOptions options;
  std::string error;  // names the malformed option; empty when sound
};

// One host option, as the one table of them (host_options()) holds it: the parser, the check of
// which front end uses an option, the nearest-option suggestion and the tests that hold --help,
// the manual page and the completions to it all read this table.
struct HostOption {
  const char* name;   // "--keys"
  const char* value;  // the value's form as --help shows it ("SCRIPT"); nullptr for a flag
  // The one front end that uses it, or Frontend::automatic when every one does.
  Frontend frontend;
  // The values a completion offers, separated by blanks; nullptr when it takes any value.
  const char* choices;
  // Reads the value (empty for a flag) into the options: an error message, or empty.
  std::string (*take)(HostOptions& options, const std::string& value);
};

// Every host option, in the order the checks of a front end's options go through them.
const std::vector<HostOption>& host_options();

// "-h" and "-V" stand for --help and --version; a value follows its option after "=" or as the
// next argument.
ParsedOptions parse_host_options(int argc, char** argv);

// The host option nearest to a misspelt one ("--kyes=esc" -> "--keys"), or empty when none is
// near enough to be what was meant.
std::string nearest_option(const std::string& arg);

// An error naming the first option given that `frontend` does not use (--keys, --dump and --png
// are the headless front end's, --scale, --aspect and --smooth the window's, --graphics the
// terminal's), or empty.
std::string unused_option(const HostOptions& options, Frontend frontend);

// "terminal", "window" or "headless".
std::string frontend_name(Frontend frontend);

}  // namespace host
