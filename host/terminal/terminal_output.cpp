#include "host/terminal/terminal_output.h"

#include <cstdlib>
#include <string_view>

#include <term.h>

#include "host/frontend/messages.h"

namespace host {

namespace {

// A string capability without its padding ("$<5>"), or empty when the terminal has none.
std::string capability(const char* name) {
  const char* s = tigetstr(name);
  // tigetstr() gives null for an absent capability and -1 for a name that is no string capability.
  if (s == nullptr || s == reinterpret_cast<const char*>(-1)) return {};
  std::string out;
  for (const char* p = s; *p != '\0'; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* end = p + 2;
      while (*end != '\0' && *end != '>') ++end;
      if (*end == '>') {
        // The loop's ++p then steps past the '>'; a "$<" that is never closed is copied as it
        // stands.
        p = end;
        continue;
      }
    }
    out += *p;
  }
  return out;
}

std::string expand(const std::string& format, int a, int b) {
  const char* s = tiparm(format.c_str(), a, b);
  return s ? s : "";
}

// st (simpleterm) writes a line to its standard error for each mode it does not know, and it
// has no synchronized updates.
bool logs_unknown_modes(std::string_view term) {
  for (const std::string_view name : {"st", "stterm"}) {
    if (term.substr(0, name.size()) == name &&
        (term.size() == name.size() || term[name.size()] == '-')) {
      return true;
    }
  }
  return false;
}

}  // namespace

void TerminalOutput::append_move(std::string& out, int row, int col) const {
  if (!ansi_cup) {
    // Zero-based values go in as they are, since a capability that counts from 1 adds it with its
    // own %i; the ANSI branch below adds it here, so (4, 9) becomes "5;10".
    out += expand(cup, row, col);
    return;
  }
  out += "\x1b[";
  out += std::to_string(row + 1);
  out += ';';
  out += std::to_string(col + 1);
  out += 'H';
}

void TerminalOutput::append_column(std::string& out, int row, int col) const {
  if (!ansi_hpa) {
    if (hpa.empty()) {
      append_move(out, row, col);
    } else {
      out += expand(hpa, col, 0);
    }
    return;
  }
  out += "\x1b[";
  out += std::to_string(col + 1);
  out += 'G';
}

void TerminalOutput::append_erase(std::string& out, int n) const {
  if (ech_format == "\x1b[%p1%dX") {
    out += "\x1b[";
    out += std::to_string(n);
    out += 'X';
    return;
  }
  out += expand(ech_format, n, 0);
}

char TerminalOutput::line_character(char32_t c) const {
  if (start_lines.empty() || end_lines.empty()) return 0;
  char vt100 = 0;
  switch (c) {
    case U'─':
      vt100 = 'q';
      break;
    case U'│':
      vt100 = 'x';
      break;
    case U'┌':
      vt100 = 'l';
      break;
    case U'┐':
      vt100 = 'k';
      break;
    case U'└':
      vt100 = 'm';
      break;
    case U'┘':
      vt100 = 'j';
      break;
    case U'├':
      vt100 = 't';
      break;
    case U'┤':
      vt100 = 'u';
      break;
    case U'┬':
      vt100 = 'w';
      break;
    case U'┴':
      vt100 = 'v';
      break;
    case U'┼':
      vt100 = 'n';
      break;
    case U'█':
      vt100 = '0';
      break;
    default:
      return 0;
  }
  for (size_t i = 0; i + 1 < line_pairs.size(); i += 2) {
    const auto own = static_cast<unsigned char>(line_pairs[i + 1]);
    if (line_pairs[i] == vt100) return own > 0x20 && own < 0x7F ? line_pairs[i + 1] : 0;
  }
  return 0;
}

bool read_terminal_output(bool known, TerminalOutput& out, std::string& error) {
  const std::string cup = known ? capability("cup") : std::string();
  if (cup.empty()) {
    const char* term = std::getenv("TERM");
    const std::string name = term ? term : "";
    error = name.empty() ? tr("TERM is not set: use --frontend=window, or --keys=SCRIPT to run "
                              "drel headless")
            : known      ? format_message(tr("the terminal '%s' cannot place its cursor: use "
                                                  "--frontend=window, or --keys=SCRIPT to run drel headless"),
                                          name.c_str())
                         : format_message(tr("terminfo does not know the terminal '%s': use "
                                                  "--frontend=window, or --keys=SCRIPT to run drel headless"),
                                          name.c_str());
    return false;
  }
  out.cup = cup;
  out.ansi_cup = cup == "\x1b[%i%p1%d;%p2%dH";
  // Without hpa a column move is a full move, as absolute; ANSI's CHA is not assumed.
  out.hpa = capability("hpa");
  out.ansi_hpa = out.hpa == "\x1b[%i%p1%dG";

  const std::string smcup = capability("smcup"), rmcup = capability("rmcup");
  const std::string rmam = capability("rmam"), smam = capability("smam");
  const std::string civis = capability("civis"), cnorm = capability("cnorm");
  const std::string sgr0 = capability("sgr0"), clear = capability("clear");
  if (!sgr0.empty()) out.reset = sgr0;
  if (!clear.empty()) out.clear = clear;
  out.erases_in_colour = tigetflag("bce") > 0;
  out.ech_format = capability("ech");
  out.hide_cursor = civis;
  out.show_cursor = cnorm;
  out.start_lines = capability("smacs");
  out.end_lines = capability("rmacs");
  out.line_pairs = capability("acsc");
  const char* term = std::getenv("TERM");
  if (term != nullptr && logs_unknown_modes(term)) {
    out.begin_update.clear();
    out.end_update.clear();
  }
  // enacs readies the line-drawing set where smacs only shifts to it (GNU screen, tmux).
  out.enter = smcup + capability("enacs") + rmam + civis;
  // The screen is cleared before the main screen comes back: invisible where there is an
  // alternate screen, and where there is none, or a multiplexer keeps it off (GNU screen's
  // default), the shell's prompt comes back at the top of a clean screen rather than over the
  // sheet.
  const std::string lines_off =
      out.reset.find(out.end_lines) == std::string::npos ? out.end_lines : std::string();
  out.leave = out.reset + lines_off + out.clear + smam + cnorm + rmcup;
  return true;
}

}  // namespace host
