#include "host/frontend/options.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "host/frontend/messages.h"

namespace host {

namespace {

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// Exactly HH:MM:SS, two digits each (no signs, no blanks).
bool parse_clock(const std::string& text, machine::TimeOfDay& t) {
  if (text.size() != 8 || text[2] != ':' || text[5] != ':') return false;
  unsigned part[3];
  for (int i = 0; i < 3; ++i) {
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

// Every host option, with the ones that take a value marked by "=".
constexpr const char* kOptionNames[] = {
    "--frontend=", "--keys=",        "--dump=",     "--png=",    "--trace=",
    "--clock=",    "--program-dir=", "--env=",      "--scale=",  "--aspect=",
    "--smooth",    "--marks",        "--graphics=", "--help",    "--version",
    "--history=",  "--progress",     "--review",    "--format=", "--xapi-actor=",
};

// Edits (insertions, deletions, substitutions, swaps of neighbours) that turn a into b.
size_t edit_distance(const std::string& a, const std::string& b) {
  std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
  for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    for (size_t j = 1; j <= b.size(); ++j) {
      d[i][j] = std::min(
          {d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
      }
    }
  }
  return d[a.size()][b.size()];
}

}  // namespace

std::string nearest_option(const std::string& arg) {
  const std::string name = arg.substr(0, arg.find('='));
  std::string best;
  size_t best_distance = 0;
  for (const char* option : kOptionNames) {
    std::string candidate = option;
    if (candidate.back() == '=') candidate.pop_back();
    // A name begun and not finished ("--prog") is as near as one letter off.
    const bool prefix = name.size() > 3 && candidate.compare(0, name.size(), name) == 0;
    const size_t d = prefix ? 1 : edit_distance(name, candidate);
    if (best.empty() || d < best_distance) {
      best = candidate;
      best_distance = d;
    }
  }
  // Suggest only what is plainly meant: a letter or two off, more only in a long name.
  if (best_distance > 1 + (best.size() - 2) / 4) return {};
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
  auto given = [&options](const char* name) {
    return std::find(options.given.begin(), options.given.end(), name) != options.given.end();
  };
  const char* unused = nullptr;
  if (frontend != Frontend::headless) {
    for (const char* name : {"--keys", "--dump", "--png"}) {
      if (given(name)) {
        unused = name;
        break;
      }
    }
  }
  const char* user = tr("the headless front end");
  if (frontend != Frontend::window) {
    for (const char* name : {"--scale", "--aspect", "--smooth"}) {
      if (!unused && given(name)) {
        unused = name;
        user = tr("the window front end");
      }
    }
  }
  if (!unused && frontend != Frontend::terminal && given("--graphics")) {
    unused = "--graphics";
    user = tr("the terminal front end");
  }
  if (!unused) return {};
  return format_message(tr("%s is for %s, and the %s front end does not use it"), unused, user,
                        tr(frontend_name(frontend).c_str()));
}

ParsedOptions parse_host_options(int argc, char** argv) {
  ParsedOptions parsed;
  HostOptions& o = parsed.options;
  bool only_program_args = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (!only_program_args && (arg == "-h" || arg == "-V")) {
      (arg == "-h" ? o.help : o.version) = true;
      continue;
    }
    if (only_program_args || arg.compare(0, 2, "--") != 0) {
      o.program_args.push_back(arg);
      continue;
    }
    if (arg == "--") {
      only_program_args = true;
      continue;
    }
    // "--name=VALUE", or "--name VALUE" with the value in the next argument.
    bool missing_value = false;
    auto take_value = [&](const std::string& current, const char* name, std::string& value) {
      const size_t n = std::strlen(name);
      if (current.compare(0, n, name) != 0) return false;
      if (current.size() == n) {
        if (i + 1 >= argc) {
          missing_value = true;
          return false;
        }
        value = argv[++i];
      } else if (current[n] == '=') {
        value = current.substr(n + 1);
      } else {
        return false;
      }
      o.given.push_back(name);
      return true;
    };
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
        parsed.error = format_message(tr("--frontend takes terminal, window or headless, not '%s'"),
                                      value.c_str());
        return parsed;
      }
    } else if (take_value(arg, "--keys", value)) {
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
        parsed.error = format_message(tr("--clock takes HH:MM:SS (00:00:00 to 23:59:59), not '%s'"),
                                      value.c_str());
        return parsed;
      }
      o.clock = t;
    } else if (take_value(arg, "--program-dir", value)) {
      o.program_dir = value;
    } else if (take_value(arg, "--env", value)) {
      size_t eq = value.find('=');
      if (eq == 0 || eq == std::string::npos) {
        parsed.error = format_message(tr("--env takes NAME=VALUE, not '%s'"), value.c_str());
        return parsed;
      }
      o.env.push_back(value);
    } else if (take_value(arg, "--graphics", value)) {
      const std::optional<GraphicsRequest> graphics = parse_graphics_request(value);
      if (!graphics) {
        parsed.error = format_message(tr("--graphics takes auto, cells, sixel or kitty, not '%s'"),
                                      value.c_str());
        return parsed;
      }
      o.graphics = *graphics;
    } else if (take_value(arg, "--scale", value)) {
      int n = 0;
      if (!parse_number(value, 1, 8, n)) {
        parsed.error =
            format_message(tr("--scale takes a whole number from 1 to 8, not '%s'"), value.c_str());
        return parsed;
      }
      o.scale = n;
    } else if (take_value(arg, "--aspect", value)) {
      if (value != "square" && value != "4:3") {
        parsed.error = format_message(tr("--aspect takes square or 4:3, not '%s'"), value.c_str());
        return parsed;
      }
      o.monitor_shape = value == "4:3";
    } else if (take_value(arg, "--history", value)) {
      if (value.empty()) {
        parsed.error = tr("--history takes a file, or off");
        return parsed;
      }
      o.history = value;
    } else if (take_value(arg, "--format", value)) {
      if (value != "text" && value != "json" && value != "csv" && value != "xapi") {
        parsed.error =
            format_message(tr("--format takes text, json, csv or xapi, not '%s'"), value.c_str());
        return parsed;
      }
      o.format = value;
    } else if (take_value(arg, "--xapi-actor", value)) {
      o.xapi_actor = value;
    } else if (arg == "--progress" || arg == "--review") {
      (arg == "--progress" ? o.progress : o.review) = true;
      o.given.push_back(arg);
    } else if (arg == "--smooth") {
      o.smooth = true;
      o.given.push_back("--smooth");
    } else if (arg == "--marks") {
      o.marks = true;
      o.given.push_back("--marks");
    } else if (missing_value) {
      parsed.error = format_message(tr("%s needs a value: %s=VALUE or %s VALUE"), arg.c_str(),
                                    arg.c_str(), arg.c_str());
      return parsed;
    } else {
      const std::string near = nearest_option(arg);
      parsed.error =
          near.empty()
              ? format_message(tr("unknown option '%s' (see drel --help)"), arg.c_str())
              : format_message(tr("unknown option '%s': did you mean %s? (see drel --help)"),
                               arg.c_str(), near.c_str());
      return parsed;
    }
  }
  return parsed;
}

}  // namespace host
