/*
 * Reads the command line once from left to right, sorting each argument into a host option or the
 * program's own list. Values are checked as they are met, and the first bad one ends the parse
 * with an error; what came before it is already stored, so the error has to be looked at first.
 * Whether options suit the chosen front end is not decided here. A repeated option with a single
 * value keeps the last one, while --env and program arguments add up.
 */
#include "host/options.h"

#include <cstring>

namespace host {

namespace {

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// Exactly HH:MM:SS, two digits each (no signs, no blanks).
bool parse_clock(const std::string& text, machine::TimeOfDay& t) {
  // The length check comes first and keeps every index below in range.
  if (text.size() != 8 || text[2] != ':' || text[5] != ':') return false;
  unsigned part[3];
  for (int i = 0; i < 3; ++i) {
    // Each part starts three characters after the last, at 0, 3 and 6: "09:05:30" gives 9, 5 and
    // 30.
    const char hi = text[i * 3], lo = text[i * 3 + 1];
    if (!is_digit(hi) || !is_digit(lo)) return false;
    part[i] = static_cast<unsigned>((hi - '0') * 10 + (lo - '0'));
  }
  if (part[0] > 23 || part[1] > 59 || part[2] > 59) return false;
  t = {static_cast<uint8_t>(part[0]), static_cast<uint8_t>(part[1]), static_cast<uint8_t>(part[2]),
       0};
  return true;
}

// A whole number of digits only, from `low` to `high`.
bool parse_number(const std::string& text, int low, int high, int& n) {
  // Nine digits at most, so the largest value, 999999999, still fits in an int and the loop cannot
  // overflow.
  if (text.empty() || text.size() > 9) return false;
  int value = 0;
  for (char c : text) {
    if (!is_digit(c)) return false;
    value = value * 10 + (c - '0');
  }
  if (value < low || value > high) return false;
  n = value;
  return true;
}

// "--name=value" -> value when the argument is that option.
bool take_value(const std::string& arg, const char* name, std::string& value) {
  size_t n = std::strlen(name);
  // The '=' has to follow the name directly, so "--environment=A" is not taken for --env. Only
  // that first '=' is cut: "--env=A=B" gives "A=B".
  if (arg.compare(0, n, name) != 0 || arg.size() <= n || arg[n] != '=') return false;
  value = arg.substr(n + 1);
  return true;
}

}  // namespace

ParsedOptions parse_host_options(int argc, char** argv) {
  ParsedOptions parsed;
  HostOptions& o = parsed.options;
  bool only_program_args = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // Tested before the "--" prefix, as a single dash would otherwise make these program
    // arguments. Other short forms, such as "-x", do go to the program.
    if (!only_program_args && (arg == "-h" || arg == "-V")) {
      (arg == "-h" ? o.help : o.version) = true;
      continue;
    }
    // Comes before the test for a lone "--", so the first "--" is dropped but a second one reaches
    // the program, as does "--help" after it.
    if (only_program_args || arg.compare(0, 2, "--") != 0) {
      o.program_args.push_back(arg);
      continue;
    }
    if (arg == "--") {
      only_program_args = true;
      continue;
    }
    std::string value;
    if (arg == "--help") {
      o.help = true;
    } else if (arg == "--version") {
      o.version = true;
    } else if (take_value(arg, "--frontend", value)) {
      if (value == "terminal") {
        o.frontend = Frontend::terminal;
      } else if (value == "window") {
        o.frontend = Frontend::window;
      } else if (value == "headless") {
        o.frontend = Frontend::headless;
      } else {
        parsed.error = "--frontend takes terminal, window or headless, not '" + value + "'";
        return parsed;
      }
    } else if (take_value(arg, "--keys", value) || arg == "--keys=") {
      // An empty script still sets the option, which is enough for main to choose the headless
      // front end when none is named.
      o.keys = value;
    } else if (take_value(arg, "--dump", value)) {
      o.dump = value;
    } else if (take_value(arg, "--png", value)) {
      o.png = value;
    } else if (take_value(arg, "--trace", value)) {
      o.trace = value;
    } else if (take_value(arg, "--clock", value)) {
      machine::TimeOfDay t;
      if (!parse_clock(value, t)) {
        parsed.error = "--clock takes HH:MM:SS (00:00:00 to 23:59:59), not '" + value + "'";
        return parsed;
      }
      o.clock = t;
    } else if (take_value(arg, "--program-dir", value)) {
      o.program_dir = value;
    } else if (take_value(arg, "--env", value)) {
      size_t eq = value.find('=');
      // The name may not be empty, but the value may: "A=" is accepted.
      if (eq == 0 || eq == std::string::npos) {
        parsed.error = "--env takes NAME=VALUE, not '" + value + "'";
        return parsed;
      }
      o.env.push_back(value);
    } else if (take_value(arg, "--graphics", value)) {
      const std::optional<GraphicsRequest> graphics = parse_graphics_request(value);
      if (!graphics) {
        parsed.error = "--graphics takes auto, cells, sixel or kitty, not '" + value + "'";
        return parsed;
      }
      o.graphics = *graphics;
    } else if (take_value(arg, "--scale", value)) {
      int n = 0;
      // `n` starts at 0, outside the range, and is stored only after the check has passed.
      if (!parse_number(value, 1, 8, n)) {
        parsed.error = "--scale takes a whole number from 1 to 8, not '" + value + "'";
        return parsed;
      }
      o.scale = n;
    } else if (take_value(arg, "--aspect", value)) {
      if (value != "square" && value != "4:3") {
        parsed.error = "--aspect takes square or 4:3, not '" + value + "'";
        return parsed;
      }
      o.monitor_shape = value == "4:3";
    } else if (arg == "--smooth") {
      o.smooth = true;
    } else {
      // An option that needs a value but has no '=' ends here too: "--scale 3" reports "--scale"
      // as unknown.
      parsed.error = "unknown option '" + arg + "' (see drel --help)";
      return parsed;
    }
  }
  return parsed;
}

}  // namespace host
