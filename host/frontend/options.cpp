/*
 * Turns argv into HostOptions through one static table: parse_host_options() finds the row an
 * argument names, take_option() fetches its value, and the row's `take` function checks and stores
 * it. Errors travel up as strings, empty meaning success, and the first one ends the parse.
 * Options taken through the table are also noted by name in `given`, which unused_option() later
 * holds against the front end in use. Arguments that do not begin with "--" go to the program
 * unchanged, apart from -h and -V.
 */
#include "host/frontend/options.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/edit_distance.h"
#include "host/frontend/messages.h"

namespace host {

namespace {

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// Exactly HH:MM:SS, two digits each (no signs, no blanks).
bool parse_clock(const std::string& text, machine::TimeOfDay& t) {
  // The length is tested first, so that the fixed indexes here and in the loop stay inside the
  // text; "9:05:00" has seven characters and stops here.
  if (text.size() != 8 || text[2] != ':' || text[5] != ':') return false;
  unsigned part[3];
  for (int i = 0; i < 3; ++i) {
    // Each pair of digits is followed by one colon, so the parts begin at 0, 3 and 6.
    const char hi = text[i * 3], lo = text[i * 3 + 1];
    if (!is_digit(hi) || !is_digit(lo)) return false;
    part[i] = static_cast<unsigned>((hi - '0') * 10 + (lo - '0'));
  }
  if (part[0] > 23 || part[1] > 59 || part[2] > 59) return false;
  // `t` is written only once every part has passed; its last field has no counterpart in the text
  // and is zero.
  t = {static_cast<uint8_t>(part[0]), static_cast<uint8_t>(part[1]), static_cast<uint8_t>(part[2]),
       0};
  return true;
}

// A whole number of digits only, from `low` to `high`.
bool parse_number(const std::string& text, int low, int high, int& n) {
  // Nine digits at most (999999999) keep `value` within a 32-bit int, so the range test below
  // never sees an overflowed number. Leading zeros count towards the nine: "007" reads as 7.
  if (text.empty() || text.size() > 9) return false;
  int value = 0;
  for (char c : text) {
    if (!is_digit(c)) return false;
    value = value * 10 + (c - '0');
  }
  if (value < low || value > high) return false;
  // Set on success only, which lets take_scale() pass o.scale itself: a refused value leaves the
  // earlier scale in place.
  n = value;
  return true;
}

// Taking one option's value: an error naming what it takes, or empty.
std::string bad_value(const char* message, const std::string& value) {
  // `message` must hold exactly one %s, for the value; it arrives already translated.
  return format_message(message, value.c_str());
}

std::string take_frontend(HostOptions& o, const std::string& value) {
  static const std::pair<const char*, Frontend> kNames[] = {
      {"terminal", Frontend::terminal},
      {"window", Frontend::window},
      {"headless", Frontend::headless},
  };
  // The comparison is exact, so "Window" is refused, and so is "automatic", which has no entry
  // here: it is only the state of an option not given.
  for (const auto& [name, frontend] : kNames) {
    if (value == name) {
      o.frontend = frontend;
      return {};
    }
  }
  return bad_value(tr("--frontend takes terminal, window or headless, not '%s'"), value);
}

std::string take_clock(HostOptions& o, const std::string& value) {
  machine::TimeOfDay t;
  if (!parse_clock(value, t)) {
    return bad_value(tr("--clock takes HH:MM:SS (00:00:00 to 23:59:59), not '%s'"), value);
  }
  o.clock = t;
  return {};
}

std::string take_env(HostOptions& o, const std::string& value) {
  const size_t eq = value.find('=');
  // Only the name must be non-empty: "A=" and "A=B=C" pass, "=B" and "AB" do not.
  if (eq == 0 || eq == std::string::npos) {
    return bad_value(tr("--env takes NAME=VALUE, not '%s'"), value);
  }
  // Repeated --env options add up in command-line order, a name given twice included; options that
  // hold a single value keep the last one.
  o.env.push_back(value);
  return {};
}

std::string take_graphics(HostOptions& o, const std::string& value) {
  const std::optional<GraphicsRequest> graphics = parse_graphics_request(value);
  if (!graphics)
    return bad_value(tr("--graphics takes auto, cells, sixel or kitty, not '%s'"), value);
  o.graphics = *graphics;
  return {};
}

std::string take_scale(HostOptions& o, const std::string& value) {
  if (!parse_number(value, 1, 8, o.scale)) {
    return bad_value(tr("--scale takes a whole number from 1 to 8, not '%s'"), value);
  }
  return {};
}

std::string take_aspect(HostOptions& o, const std::string& value) {
  if (value != "square" && value != "4:3") {
    return bad_value(tr("--aspect takes square or 4:3, not '%s'"), value);
  }
  o.monitor_shape = value == "4:3";
  return {};
}

std::string take_history(HostOptions& o, const std::string& value) {
  // Empty comes from "--history=" or an empty next argument. "off" is not singled out here but
  // stored like a file name.
  if (value.empty()) return tr("--history takes a file, or off");
  o.history = value;
  return {};
}

std::string take_format(HostOptions& o, const std::string& value) {
  if (value != "text" && value != "json" && value != "csv" && value != "xapi") {
    return bad_value(tr("--format takes text, json, csv or xapi, not '%s'"), value);
  }
  o.format = value;
  return {};
}

// The option of the table that `arg` names ("--name" or "--name=VALUE"), or nullptr.
const HostOption* named_option(const std::string& arg) {
  for (const HostOption& option : host_options()) {
    // A row matches when the argument ends with its name, or goes on with "=" and the row takes a
    // value. So "--marksman" is not --marks, and "--smooth=1" matches nothing because --smooth is
    // a flag.
    const size_t n = std::strlen(option.name);
    if (arg.compare(0, n, option.name) != 0) continue;
    if (arg.size() == n || (option.value && arg[n] == '=')) return &option;
  }
  return nullptr;
}

// Takes an option of the table with its value: "--name=VALUE", or "--name VALUE" with the value
// in the next argument (argv[i + 1], and then i moves on). An error message, or empty.
std::string take_option(const HostOption& option, const std::string& arg, int argc, char** argv,
                        int& i, HostOptions& o) {
  const size_t n = std::strlen(option.name);
  std::string value;
  // named_option() lets a longer argument through only with "=" at position n, so the value starts
  // at n + 1; "--keys=" gives an empty one.
  if (option.value && arg.size() > n) {
    value = arg.substr(n + 1);
  } else if (option.value && i + 1 < argc) {
    // The next argument is the value whatever it looks like, "--" or another option included.
    // Moving the caller's `i` keeps its loop from reading that argument again.
    value = argv[++i];
  } else if (option.value) {
    return format_message(tr("%s needs a value: %s=VALUE or %s VALUE"), arg.c_str(), arg.c_str(),
                          arg.c_str());
  }
  std::string error = option.take(o, value);
  // Recorded under the table's name, so "--keys=esc" and "--keys esc" both leave "--keys" for
  // unused_option() to find. A refused value is not recorded.
  if (error.empty()) o.given.push_back(option.name);
  return error;
}

}  // namespace

const std::vector<HostOption>& host_options() {
  using F = Frontend;
  // Built on the first call and kept until the program ends, so the row pointers that
  // named_option() returns stay valid. The short lambdas use the comma operator: they store the
  // value, then return an empty string for "no error". The order of rows matters to
  // nearest_option() and unused_option().
  static const std::vector<HostOption> kOptions = {
      {"--frontend", "terminal|window|headless", F::automatic, "terminal window headless",
       take_frontend},
      {"--keys", "SCRIPT", F::headless, nullptr,
       [](HostOptions& o, const std::string& v) { return o.keys = v, std::string(); }},
      {"--dump", "FILE", F::headless, nullptr,
       [](HostOptions& o, const std::string& v) { return o.dump = v, std::string(); }},
      {"--png", "FILE", F::headless, nullptr,
       [](HostOptions& o, const std::string& v) { return o.png = v, std::string(); }},
      {"--trace", "FILE", F::automatic, nullptr,
       [](HostOptions& o, const std::string& v) { return o.trace = v, std::string(); }},
      {"--clock", "HH:MM:SS", F::automatic, nullptr, take_clock},
      {"--program-dir", "DIR", F::automatic, nullptr,
       [](HostOptions& o, const std::string& v) { return o.program_dir = v, std::string(); }},
      {"--env", "NAME=VALUE", F::automatic, nullptr, take_env},
      {"--scale", "N", F::window, "1 2 3 4 5 6 7 8", take_scale},
      {"--aspect", "square|4:3", F::window, "square 4:3", take_aspect},
      {"--smooth", nullptr, F::window, nullptr,
       [](HostOptions& o, const std::string&) { return o.smooth = true, std::string(); }},
      {"--graphics", "auto|cells|sixel|kitty", F::terminal, "auto cells sixel kitty",
       take_graphics},
      {"--marks", nullptr, F::automatic, nullptr,
       [](HostOptions& o, const std::string&) { return o.marks = true, std::string(); }},
      {"--history", "FILE|off", F::automatic, nullptr, take_history},
      {"--progress", nullptr, F::automatic, nullptr,
       [](HostOptions& o, const std::string&) { return o.progress = true, std::string(); }},
      {"--review", nullptr, F::automatic, nullptr,
       [](HostOptions& o, const std::string&) { return o.review = true, std::string(); }},
      {"--format", "text|json|csv|xapi", F::automatic, "text json csv xapi", take_format},
      {"--xapi-actor", "mailto:ADDRESS|NAME@HOMEPAGE", F::automatic, nullptr,
       [](HostOptions& o, const std::string& v) { return o.xapi_actor = v, std::string(); }},
      {"--help", nullptr, F::automatic, nullptr,
       [](HostOptions& o, const std::string&) { return o.help = true, std::string(); }},
      {"--version", nullptr, F::automatic, nullptr,
       [](HostOptions& o, const std::string&) { return o.version = true, std::string(); }},
  };
  return kOptions;
}

std::string nearest_option(const std::string& arg) {
  // Only the part before "=" is compared, or a long value would add to the distance. Without "=",
  // find() gives npos and the whole argument is kept.
  const std::string name = arg.substr(0, arg.find('='));
  std::string best;
  size_t best_distance = 0;
  for (const HostOption& option : host_options()) {
    const std::string candidate = option.name;
    // A name begun and not finished ("--prog") is as near as one letter off.
    const bool prefix = name.size() > 3 && candidate.compare(0, name.size(), name) == 0;
    // The prefix rule needs two letters after the dashes; "--p" is measured by its edit distance
    // like any other name.
    const size_t d = prefix ? 1 : base::edit_distance(name, candidate);
    // The strict comparison leaves a tie to the earlier row: "--prog" begins both --program-dir
    // and --progress, each at distance 1, and --program-dir wins.
    if (best.empty() || d < best_distance) {
      best = candidate;
      best_distance = d;
    }
  }
  // Suggest only what is plainly meant: a letter or two off, more only in a long name.
  if (best_distance > 1 + (best.size() - 2) / 4) return {};
  // The distance allowed grows by one for every four letters after the dashes: 1 for --env (three
  // letters), 2 for --keys (four), 3 for --program-dir (eleven, its hyphen counted).
  return best;
}

std::string frontend_name(Frontend frontend) {
  switch (frontend) {
    case Frontend::terminal:
      return "terminal";
    case Frontend::window:
      return "window";
    case Frontend::headless:
      return "headless";
    case Frontend::automatic:
      break;
  }
  return "automatic";
}

std::string unused_option(const HostOptions& options, Frontend frontend) {
  // Going through the table rather than `given` makes the table's order decide which option is
  // named: for the terminal, "--scale=2 --keys=esc" reports --keys.
  for (const HostOption& option : host_options()) {
    // `frontend` has to be the one finally chosen. Were it automatic, every given option tied to a
    // front end would count as unused.
    if (option.frontend == Frontend::automatic || option.frontend == frontend) continue;
    if (std::find(options.given.begin(), options.given.end(), option.name) == options.given.end()) {
      continue;
    }
    const char* user = option.frontend == Frontend::headless ? tr("the headless front end")
                       : option.frontend == Frontend::window ? tr("the window front end")
                                                             : tr("the terminal front end");
    // The temporary string from frontend_name() lives until this whole expression is done, so a
    // pointer tr() derives from it is still good while format_message() reads it.
    return format_message(tr("%s is for %s, and the %s front end does not use it"), option.name,
                          user, tr(frontend_name(frontend).c_str()));
  }
  return {};
}

ParsedOptions parse_host_options(int argc, char** argv) {
  ParsedOptions parsed;
  HostOptions& o = parsed.options;
  bool only_program_args = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Tested before the "--" check, which would otherwise hand these two to the program. They set
    // their flags directly and are not added to `given`.
    if (!only_program_args && (arg == "-h" || arg == "-V")) {
      (arg == "-h" ? o.help : o.version) = true;
    } else if (only_program_args || arg.compare(0, 2, "--") != 0) {
      // A lone "-" and an empty argument land here too, as neither begins with "--".
      o.program_args.push_back(arg);
    } else if (arg == "--") {
      // The separator itself is dropped, and from here on even "-h" or "--keys" is the program's;
      // a second "--" reaches it as well.
      only_program_args = true;
    } else if (const HostOption* option = named_option(arg); !option) {
      const std::string near = nearest_option(arg);
      parsed.error =
          near.empty()
              ? format_message(tr("unknown option '%s' (see drel --help)"), arg.c_str())
              : format_message(tr("unknown option '%s': did you mean %s? (see drel --help)"),
                               arg.c_str(), near.c_str());
      return parsed;
    } else {
      parsed.error = take_option(*option, arg, argc, argv, i, o);
      // On an error, parsed.options holds whatever was taken before it, so a caller must look at
      // `error` first.
      if (!parsed.error.empty()) return parsed;
    }
  }
  return parsed;
}

}  // namespace host
