// The MS-DOS console (CON output): bytes onto the text screen at the console cursor, in the
// current attribute, with the PC-9801 console's control codes and escape sequences.
//
// Its state lives in the MS-DOS work area at 0060:0110h-011Dh (cursor, function-key line, row
// mode, attribute), so that a program that writes those bytes itself moves the console too.
// Shift-JIS text takes the cells that the text writer of the program forms: a double-byte
// character is the word (j1 - 20h, j2) in its left cell and the same word with bit 15 set in
// its right cell, one cell for JIS rows 29h-2Bh.
//
// Control codes: 07h (bell) is dropped; 08h back one cell; 09h blanks to the next multiple of
// eight; 0Ah down a row (scrolling at the bottom); 0Bh up a row; 0Ch right a cell; 0Dh to
// column 0; 1Ah clears the screen; 1Eh home; ESC begins a sequence. Other codes are shown as
// the characters they are.
// Sequences: ESC[>1h/l (function-key line hidden/shown), ESC[>3h/l (20/25 rows), ESC[>5h/l
// (cursor hidden/shown), ESC[...m, ESC[nJ, ESC[nK, ESC[r;cH and ESC[r;cf, ESC[nA/B/C/D,
// ESC[s/u, ESC=rc (row and column + 20h), ESC*; anything else is swallowed, also ESC with
// intermediate bytes 20h-2Fh and their final byte (ESC)0, ESC)3, ESC(J...).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace machine {

class Core;

class Console {
 public:
  explicit Console(Core& machine) : machine_(machine) {}

  // MS-DOS starts: attribute E1h, cursor at the top left, function-key line shown, the row
  // mode as the hardware has it, a cleared screen.
  void boot(bool twenty_rows);
  void write(const char* data, size_t n);

  // The rows that text takes: the screen without the function-key line when it shows.
  int text_rows();
  int screen_rows();

  // The default labels of the function-key line, and where their 6-cell fields begin
  // (0-based columns).
  static constexpr int kKeyFields = 10;
  static const char* const kKeyLabels[kKeyFields];
  static const int kKeyColumns[kKeyFields];
  static constexpr uint8_t kKeyLineAttribute = 0xE5;
  static constexpr uint8_t kDefaultAttribute = 0xE1;

 private:
  enum class Escape : uint8_t { none, esc, intermediate, csi, row, column };

  void put(uint8_t b);
  void put_control(uint8_t b);
  void put_character(uint8_t b);
  void escape_byte(uint8_t b);
  // The numbers of a CSI sequence's parameters, -1 for one left out.
  struct CsiParams {
    int value[8];
    int count = 0;
    int arg(int i, int fallback) const { return i < count && value[i] >= 0 ? value[i] : fallback; }
  };
  void csi(uint8_t final_byte);
  void sgr(const CsiParams& p);                              // ESC [ n;... m: the attribute
  void set_mode(int mode, bool on);                          // ESC [ > n h / l
  void erase_in_display(int how);                            // ESC [ n J
  void erase_in_line(int how);                               // ESC [ n K
  void move_cursor(uint8_t final_byte, const CsiParams& p);  // ESC [ H f A B C D s u
  void put_cell(uint16_t code);
  void advance();
  void line_feed();
  void scroll_up();
  void clear_cells(int row, int column, int count);
  void clear_screen();
  void draw_function_key_line();
  void clear_row(int row);
  void set_function_key_line(bool shown);
  void set_twenty_rows(bool twenty);
  void sync_cursor();

  uint8_t work(uint16_t off);
  void set_work(uint16_t off, uint8_t value);
  int row() { return work(0x0110); }
  int column() { return work(0x011C); }
  void set_position(int row, int column);
  uint8_t attribute();
  bool key_line_shown();

  Core& machine_;
  bool lead_pending_ = false;
  uint8_t lead_ = 0;
  Escape escape_ = Escape::none;
  std::string params_;  // the parameter bytes of a CSI sequence (bounded)
  uint8_t escape_row_ = 0;
  int saved_row_ = 0, saved_column_ = 0;
};

}  // namespace machine
