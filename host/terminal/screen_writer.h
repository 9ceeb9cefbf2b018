// Brings a terminal from what it shows to the next screen of cells with as few bytes as it can
// while no row can shift: every changed run of cells is placed with an absolute cursor move, a
// character that the terminal may draw at another width (unless the terminal is known to draw
// the ambiguous-width ones narrow) is drawn where its cells were blanked first and followed by an
// absolute move, one drawn narrower than its cells is followed by a blank. Autowrap is off while
// the screen is shown (the front end sees to it), so the cursor never leaves a row by itself and a
// column move (CHA) is as absolute as a full one (CUP). In a terminal that draws the
// ambiguous-width characters two cells wide, the one-cell box characters are drawn with its
// line-drawing set.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/terminal/colour_mode.h"
#include "host/terminal/terminal_output.h"
#include "host/terminal/width_probe.h"
#include "render/terminal_cells.h"

namespace host {

class ScreenWriter {
 public:
  explicit ScreenWriter(ColourMode mode, TerminalOutput output = {})
      : mode_(mode), output_(std::move(output)) {}

  // The bytes that turn the terminal's screen into `next`, inside one synchronized update
  // (DEC mode 2026); empty when the terminal already shows it. Only its first `rows` rows are
  // drawn (a terminal one row short of the screen), and the cursor only on them.
  std::string update(const render::TerminalScreen& next, int rows = machine::kTextRows);

  // How the terminal draws the ambiguous-width characters; known narrow, they are written in
  // runs like any other character.
  void set_ambiguous_width(AmbiguousWidth width) { ambiguous_ = width; }

  // The terminal shows something unknown (at the start, after a resize or a message): the next
  // update clears it and paints every cell.
  void invalidate();

  // A one-line message in place of the screen (cut to `columns`); the next update repaints.
  std::string message(std::string_view text, int columns);

 private:
  void move_to(std::string& out, int row, int col);
  void set_style(std::string& out, const render::TerminalCell& cell);
  // `run_goes_on`: the cell after this one changes too.
  void put_cell(std::string& out, const render::TerminalCell& cell, int row, int col, int width,
                bool run_goes_on);
  void fill_gap(std::string& out, int row, int col);
  // Into the terminal's line-drawing set, or out of it.
  void lines(std::string& out, bool on);
  // The terminal's SGR state is already what the cell needs.
  bool style_matches(const render::TerminalCell& cell) const;
  bool second_cell_blank(const render::TerminalCell& cell, int row, int col) const;
  // The two cells look the same in the terminal (blanks differ in their background only).
  bool same_look(const render::TerminalCell& a, const render::TerminalCell& b) const;
  // A one-cell blank without underline: what a cleared or erased cell shows.
  static bool plain_blank(const render::TerminalCell& cell);
  // Clears the terminal in the commonest background of the plain blanks of `next`'s first
  // `rows` rows, which it then shows.
  void clear_in_background(std::string& out, const render::TerminalScreen& next, int rows);
  // The start of a full repaint; false when the screen was cleared in the sheet's background,
  // which then shows every blank of it already.
  bool start_full_repaint(std::string& out, const render::TerminalScreen& next, int rows);
  // A run of changed blanks of one look from `col` on, erased in its colours when that is
  // shorter than writing them: the column after it, or `col` when it is written cell by cell.
  int erase_blanks(std::string& out, const render::TerminalScreen& next, int row, int col,
                   bool full);
  // The cursor where the screen has it, or hidden.
  void place_cursor(std::string& out, const render::TerminalScreen& next, int rows);

  ColourMode mode_;
  AmbiguousWidth ambiguous_ = AmbiguousWidth::unknown;
  TerminalOutput output_;
  render::TerminalScreen shown_;
  bool valid_ = false;
  // What the terminal's SGR state is, as far as it is known.
  bool fg_known_ = false, bg_known_ = false, underline_known_ = false;
  render::Rgb fg_, bg_;
  bool underline_ = false;
  bool bold_known_ = false, reverse_known_ = false;
  bool bold_ = false, reverse_ = false;
  // Where the terminal's cursor stands in this update (-1 unknown), and whether it is shown
  // (-1 unknown).
  int cursor_row_ = -1, cursor_col_ = -1;
  int cursor_visible_ = -1;
  int shown_cursor_row_ = -1, shown_cursor_col_ = -1;
  // The cell after a one-cell character that may have been drawn two columns wide is drawn
  // again in the same update.
  int redraw_col_ = -1;
  // The line-drawing set is in use (only ever within an update).
  bool lines_on_ = false;
};

}  // namespace host
