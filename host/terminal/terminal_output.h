// The strings drel writes to take the terminal, place the cursor and hand the terminal back, as
// terminfo gives them for TERM, with the ANSI ones as defaults; and whether TERM names a terminal
// that can place its cursor at all.
#pragma once

#include <string>

namespace host {

struct TerminalOutput {
  // Alternate screen, autowrap off, cursor hidden.
  std::string enter = "\x1b[?1049h\x1b[?7l\x1b[?25l";
  // Colours reset, the screen cleared, autowrap and cursor back, main screen back.
  std::string leave = "\x1b[0m\x1b[H\x1b[2J\x1b[?7h\x1b[?25h\x1b[?1049l";
  std::string reset = "\x1b[0m";  // all attributes off
  std::string clear = "\x1b[2J";
  std::string hide_cursor = "\x1b[?25l";
  std::string show_cursor = "\x1b[?25h";
  // terminfo's cup and hpa where they differ from ANSI's CUP and CHA (a terminal without hpa
  // moves within a row with cup).
  bool ansi_cup = true, ansi_hpa = true;
  std::string cup, hpa;
  // The terminal erases in the colours set (terminfo's bce), and can erase characters from the
  // cursor on (ech, "ESC [ n X"): a screen is cleared in its own background and long blank runs
  // erased rather than written.
  bool erases_in_colour = true;
  std::string ech_format = "\x1b[%p1%dX";

  // The brackets of a synchronized update (DEC mode 2026), which terminals without it ignore;
  // empty for a terminal that reports every mode it does not know as an error.
  std::string begin_update = "\x1b[?2026h", end_update = "\x1b[?2026l";

  // The terminal's line-drawing set (terminfo's smacs, rmacs and acsc: pairs of a VT100 line
  // character and the terminal's own for it), which draws box characters one cell wide in
  // every terminal, also where the Unicode ones are drawn two wide.
  std::string start_lines = "\x1b(0", end_lines = "\x1b(B";
  std::string line_pairs = "jjkkllmmnnqqttuuvvwwxx00";

  // The terminal's line-drawing character for `c` (─ │ ┌ ┐ └ ┘ ├ ┤ ┬ ┴ ┼ █), or 0.
  char line_character(char32_t c) const;

  // The bytes that erase `n` characters from the cursor on (it stays where it is).
  void append_erase(std::string& out, int n) const;

  // The bytes that move the cursor to (row, col), both from 0; to col of the row it is on.
  void append_move(std::string& out, int row, int col) const;
  void append_column(std::string& out, int row, int col) const;
};

// Reads TERM's terminfo entry into `out` (`known`: setupterm found it); false with a one-line
// reason naming --frontend=window and --keys when the terminal is unknown or cannot place its
// cursor.
bool read_terminal_output(bool known, TerminalOutput& out, std::string& error);

}  // namespace host
