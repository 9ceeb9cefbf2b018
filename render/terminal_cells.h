// The machine's screen as a grid of terminal cells: each cell's text as UTF-8, how many columns
// the machine gives it, its colours and underline, composed as the monitor shows the text layer
// over the graphics plane. With the graphics display on, each cell takes the graphics colour under
// most of its pixels as its background, and a blank cell shows the plane's lines and shapes as a
// box-drawing or block character in the shape's colour.
#pragma once

#include <array>
#include <cstdint>

#include "machine/display_state.h"
#include "render/frame.h"

namespace render {

struct TerminalCell {
  std::array<char, 4> text{' '};  // UTF-8 of the character; text_len bytes
  uint8_t text_len = 1;
  // Columns the machine gives the character: 1, or 2 for a two-cell character (its left cell).
  // 0 for the right cell of a two-cell character, which shows nothing of its own.
  uint8_t width = 1;
  bool underline = false;
  // Emphasis that does not rest on colour alone: bold for the highlight colour (yellow: the
  // current question's entry, the answer chosen there), underline for red (a correct answer the
  // user missed, the failed verdict); reverse where the machine reverses the text, which the
  // colours below show already and a terminal without colours shows as reverse video.
  bool bold = false;
  bool reverse = false;
  Rgb fg{255, 255, 255};
  Rgb bg{0, 0, 0};

  bool operator==(const TerminalCell&) const = default;
  bool blank() const { return text_len == 1 && text[0] == ' '; }
};

struct TerminalScreen {
  int rows = machine::kTextRows;  // rows shown: 25, or 20 in 20-row mode
  std::array<TerminalCell, machine::kTextColumns * machine::kTextRows> cells{};
  // The cell where the machine shows its cursor, or -1 when it shows none.
  int cursor_row = -1, cursor_col = -1;
  // The last row that shows text (a character, a reversed or underlined cell), or -1: a terminal
  // one row short can show the screen without the rows below it.
  int last_text_row = -1;

  TerminalCell& at(int row, int col) { return cells[row * machine::kTextColumns + col]; }
  const TerminalCell& at(int row, int col) const {
    return cells[row * machine::kTextColumns + col];
  }
  bool operator==(const TerminalScreen&) const = default;
};

// The screen of the snapshot. Text cells: the character in the colour of attribute bits 5-7 on the
// cell's background; reverse as a colour box (background the text colour, the character in the
// colour behind it); secret cells blank, secret and reverse a solid block of the text colour;
// underline as the terminal's underline; yellow text bold and red text underlined too. Full-width
// letters and digits that the program drew large on the graphics plane (bold, over a shadow, as
// the title's lettering) become those characters in the face's colour. Rows below `rows` stay
// blank black.
void terminal_cells(const machine::DisplaySnapshot& snapshot, TerminalScreen& out);

// How the graphics plane shows in one cell when no text covers it.
struct GraphicsCell {
  char32_t ch = U' ';  // a box-drawing or block character, or a blank
  Rgb fg{0, 0, 0};     // the shape's colour
  Rgb bg{0, 0, 0};     // the colour under most of the cell's pixels
};

// The cell at (row, col) of a picture of the graphics plane alone, cells `cell_height` pixels
// high. Pixels that differ from the cell's main colour form its shape. A shape made only of thin
// lines (rows with a run of four pixels or more, or a run into the next cell, in bands at most
// three pixels thick; columns likewise) becomes ─ │ or a corner or junction ┌ ┐ └ ┘ ├ ┤ ┬ ┴ ┼,
// with an arm wherever a line runs on past the crossing, within the cell or into the next one.
// Any other shape becomes the 2 x 2 block pattern (▀ ▄ ▌ ▐ █ and the quadrants) of the quarters
// at least three eighths covered.
GraphicsCell graphics_cell(const Frame& graphics, int row, int col, int cell_height);

}  // namespace render
