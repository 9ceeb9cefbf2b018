/*
 * Turns a stream of console bytes into character and attribute cells in text VRAM. write() hands
 * each byte to put(), which offers it first to a running escape sequence, then to a pending
 * Shift-JIS lead byte, and otherwise treats it as a control code or character. The escape state
 * and the lead byte are members, so a sequence or pair may be split between two write() calls.
 * Cursor, attribute, row mode and key-line flag are read afresh from the MS-DOS work area, while
 * the hardware cursor is updated only at the end of write() and boot().
 */
#include "machine/console.h"

#include "base/charset/shift_jis_bytes.h"

#include "machine/core.h"
#include "machine/dos_layout.h"
#include "machine/hardware.h"

namespace machine {

using namespace dos_layout;

namespace {

constexpr int kColumns = 80;
// Two bytes per cell for codes and attributes alike, so one offset serves both segments: row 2,
// column 5 is 2 * 160 + 10 = 330.
constexpr int kRowBytes = 160;
constexpr size_t kMaxParams = 32;

// The machine's rule for a Shift-JIS pair, as the console writes text: a lead byte as the screen
// takes it (F0h-FCh are characters of their own), a trail byte 40h-FCh without 7Fh.
bool is_lead(uint8_t b) {
  return charset::is_screen_lead(b);
}
bool is_trail(uint8_t b) {
  return b >= 0x40 && b <= 0xFC && b != 0x7F;
}

}  // namespace

const char* const Console::kKeyLabels[kKeyFields] = {" C1",  " CU", " CA", " S1", " SU",
                                                     "VOID", "NWL", "INS", "REP", " ^Z"};
// Each field is six cells wide, so the last one covers columns 70 to 75 and stays on the row.
const int Console::kKeyColumns[kKeyFields] = {4, 11, 18, 25, 32, 42, 49, 56, 63, 70};

uint8_t Console::work(uint16_t off) {
  return machine_.ram()[work_linear(off)];
}
void Console::set_work(uint16_t off, uint8_t value) {
  machine_.ram()[work_linear(off)] = value;
}
uint8_t Console::attribute() {
  return work(kAttribute);
}
bool Console::key_line_shown() {
  return work(kFunctionKeyLine) != 0;
}

// A nonzero byte means 25 rows, the opposite sense of the CRT mode bit kTwentyRows.
int Console::screen_rows() {
  return work(kRowMode) ? 25 : 20;
}
int Console::text_rows() {
  return screen_rows() - (key_line_shown() ? 1 : 0);
}

void Console::set_position(int r, int c) {
  set_work(kCursorRow, static_cast<uint8_t>(r));
  set_work(kCursorColumn, static_cast<uint8_t>(c));
}

void Console::boot(bool twenty_rows) {
  // The work area is set up first because draw_function_key_line() finds its row through
  // screen_rows().
  set_work(kAttribute, kDefaultAttribute);
  set_work(kRowMode, twenty_rows ? 0 : 1);
  set_work(kFunctionKeyLine, 1);
  machine_.hardware().set_rows(twenty_rows ? 20 : 25);
  machine_.hardware().set_function_key_line(true);
  lead_pending_ = false;
  escape_ = Escape::none;
  for (int r = 0; r < 25; ++r) clear_row(r);
  draw_function_key_line();
  set_position(0, 0);
  sync_cursor();
}

void Console::write(const char* data, size_t n) {
  // A program may have put the cursor anywhere through the work area: keep it on the text rows.
  int rows = text_rows();
  if (row() >= rows) set_work(kCursorRow, static_cast<uint8_t>(rows - 1));
  if (column() >= kColumns) set_work(kCursorColumn, kColumns - 1);
  for (size_t i = 0; i < n; ++i) put(static_cast<uint8_t>(data[i]));
  sync_cursor();
}

void Console::sync_cursor() {
  machine_.hardware().set_cursor_offset(static_cast<uint16_t>(row() * kRowBytes + column() * 2));
}

void Console::put(uint8_t b) {
  if (escape_ != Escape::none) {
    escape_byte(b);
    return;
  }
  if (lead_pending_) {
    // Cleared before the trail test, so a byte that is no trail falls through below and is handled
    // afresh, even as a control code.
    lead_pending_ = false;
    if (is_trail(b)) {
      // Shift-JIS to JIS X 0208.
      int a = lead_;
      // Closes the gap between lead bytes 9Fh and E0h. Worked through for 88h 9Fh: a = 18h and t =
      // 9Eh, then a = 2Fh, raised to 30h while t drops to 40h and then 21h. That is JIS 3021h,
      // stored as the word 2110h.
      if (a >= 0xA0) a -= 0x40;
      a -= 0x70;
      int t = b;
      // 7Fh is no trail byte, so the higher ones move down by one to make the range continuous.
      if (t >= 0x80) t -= 1;
      a = 2 * a - 1;
      // One lead byte covers two JIS rows of 94 characters; trails from here on belong to the
      // second row.
      if (t >= 0x9E) {
        a += 1;
        t -= 0x5E;
      }
      t -= 0x1F;
      uint8_t k = static_cast<uint8_t>(a - 0x20);
      uint16_t word = static_cast<uint16_t>(k | (t << 8));
      if (k >= 0x09 && k <= 0x0B) {
        put_cell(word);
      } else {
        if (column() == kColumns - 1) {
          // No room for both halves: the character goes to the next row.
          set_work(kCursorColumn, 0);
          line_feed();
        }
        put_cell(word);
        // put_cell() has already moved the cursor, so this lands in the right-hand neighbour; the
        // wrap above keeps both halves on one row.
        put_cell(static_cast<uint16_t>(word | 0x8000));
      }
      return;
    }
    // A lead byte without its trail byte: its cell is passed over.
    advance();
  }
  if (b < 0x20 || b == 0x7F) {
    put_control(b);
    return;
  }
  put_character(b);
}

void Console::put_character(uint8_t b) {
  if (is_lead(b)) {
    lead_pending_ = true;
    lead_ = b;
    return;
  }
  put_cell(b);
}

void Console::put_control(uint8_t b) {
  switch (b) {
    case 0x07:  // bell
      return;
    case 0x08:
      if (column() > 0) set_work(kCursorColumn, static_cast<uint8_t>(column() - 1));
      return;
    case 0x09:
      // Writes at least one blank, over whatever is there: column 5 takes three, column 8 takes
      // eight. At column 79 the cell wraps to column 0, which also ends the loop.
      do {
        put_cell(0x20);
      } while (column() % 8 != 0);
      return;
    case 0x0A:
      line_feed();
      return;
    case 0x0B:
      if (row() > 0) set_work(kCursorRow, static_cast<uint8_t>(row() - 1));
      return;
    case 0x0C:
      advance();
      return;
    case 0x0D:
      set_work(kCursorColumn, 0);
      return;
    case 0x1A:
      clear_screen();
      return;
    case 0x1B:
      escape_ = Escape::esc;
      return;
    case 0x1E:
      set_position(0, 0);
      return;
    default:
      put_cell(b);
      return;
  }
}

void Console::escape_byte(uint8_t b) {
  switch (escape_) {
    case Escape::esc:
      // Reset first, so that a byte which opens no longer sequence ends this one.
      escape_ = Escape::none;
      if (b == '[') {
        escape_ = Escape::csi;
        params_.clear();
      } else if (b == '=') {
        escape_ = Escape::row;
      } else if (b == '*') {
        // '*' is 2Ah, inside the intermediate range tested next, so it has to be recognised before
        // that.
        clear_screen();
      } else if (b >= 0x20 && b <= 0x2F) {
        escape_ = Escape::intermediate;
      }
      // Any other ESC x is swallowed.
      return;
    case Escape::intermediate:
      // More intermediate bytes, then the final byte: all swallowed. A control code cuts the
      // sequence short and is itself.
      if (b >= 0x20 && b <= 0x2F) return;
      // Must precede put(), which would otherwise send the byte straight back here without end.
      escape_ = Escape::none;
      if (b < 0x20) put(b);
      return;
    case Escape::row:
      escape_row_ = b;
      escape_ = Escape::column;
      return;
    case Escape::column: {
      escape_ = Escape::none;
      int r = escape_row_ - 0x20, c = b - 0x20;
      // Both bytes are zero-based with 20h added: 25h 2Ah gives row 5, column 10. A position off
      // the text rows is ignored, not clamped as ESC[H does.
      if (r >= 0 && r < text_rows() && c >= 0 && c < kColumns) set_position(r, c);
      return;
    }
    case Escape::csi:
      if (b >= 0x40 && b <= 0x7E) {
        escape_ = Escape::none;
        csi(b);
      } else if (b >= 0x20 && b < 0x40) {
        // Bytes past the limit are dropped, but the sequence still runs on to its final byte, so
        // none of it appears as text.
        if (params_.size() < kMaxParams) params_ += static_cast<char>(b);
      } else {
        // A control code or a high byte ends the sequence unfinished; the byte is itself.
        escape_ = Escape::none;
        put(b);
      }
      return;
    case Escape::none:
      return;
  }
}

namespace {

// The numbers of a parameter string "n;m;...", -1 for an empty one.
int parse_params(const std::string& text, size_t from, int* out, int max) {
  int count = 0;
  int value = -1;
  // The extra pass at text.size() stores the last number. An empty string therefore yields one
  // entry of -1, and "5;;7" yields 5, -1, 7.
  for (size_t i = from; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == ';') {
      if (count < max) out[count++] = value;
      value = -1;
    } else if (text[i] >= '0' && text[i] <= '9') {
      value = (value < 0 ? 0 : value) * 10 + (text[i] - '0');
      // Capped at each digit, so a long run of digits cannot overflow, and cursor sums stay small.
      if (value > 9999) value = 9999;
    }
  }
  return count;
}

}  // namespace

void Console::csi(uint8_t final_byte) {
  bool private_mode = !params_.empty() && params_[0] == '>';
  CsiParams p;
  p.count = parse_params(params_, private_mode ? 1 : 0, p.value, 8);
  if (private_mode) {
    if (final_byte == 'h' || final_byte == 'l') set_mode(p.arg(0, -1), final_byte == 'h');
    return;
  }
  if (!params_.empty() && (params_[0] < '0' || params_[0] > ';')) return;  // ESC[?..., ESC[=...
  switch (final_byte) {
    case 'm':
      sgr(p);
      return;
    case 'J':
      erase_in_display(p.arg(0, 0));
      return;
    case 'K':
      erase_in_line(p.arg(0, 0));
      return;
    default:
      move_cursor(final_byte, p);  // any other final byte is swallowed there
      return;
  }
}

void Console::sgr(const CsiParams& p) {
  // The attribute is stored after each parameter, so they add up from left to right: from E1h,
  // "31;7" gives 41h and then 45h. A bare ESC[m arrives as one omitted parameter and resets to the
  // default.
  for (int i = 0; i < (p.count ? p.count : 1); ++i) {
    int v = p.arg(i, 0);
    uint8_t a = attribute();
    if (v == 0) {
      a = kDefaultAttribute;
    } else if (v >= 30 && v <= 37) {
      static constexpr uint8_t kColours[] = {0x00, 0x40, 0x80, 0xC0, 0x20, 0x60, 0xA0, 0xE0};
      // The colour sits in the top three bits; the low five, with reverse, blink and underline,
      // are kept.
      a = static_cast<uint8_t>((a & 0x1F) | kColours[v - 30] | 0x01);
    } else if (v == 7) {
      a |= 0x04;
    } else if (v == 5) {
      a |= 0x02;
    } else if (v == 4) {
      a |= 0x08;
    }
    set_work(kAttribute, a);
  }
}

void Console::set_mode(int mode, bool on) {
  switch (mode) {
    case 1:  // on: the function-key line hidden
      set_function_key_line(!on);
      break;
    case 3:
      set_twenty_rows(on);
      break;
    case 5: {  // on: the cursor hidden
      Regs r;
      r.ax = on ? 0x1200 : 0x1100;
      // Goes to the hardware directly, bypassing Core::interrupt() and the trace it writes.
      machine_.hardware().int18(r);
      break;
    }
    default:
      break;
  }
}

void Console::erase_in_display(int how) {
  switch (how) {
    case 2:
      clear_screen();
      break;
    case 0:
      // The cursor's own cell is erased in both partial forms, and the cursor stays where it is.
      clear_cells(row(), column(), kColumns - column());
      for (int r = row() + 1; r < text_rows(); ++r) clear_cells(r, 0, kColumns);
      break;
    case 1:
      for (int r = 0; r < row(); ++r) clear_cells(r, 0, kColumns);
      clear_cells(row(), 0, column() + 1);
      break;
    default:
      break;
  }
}

void Console::erase_in_line(int how) {
  switch (how) {
    case 0:
      clear_cells(row(), column(), kColumns - column());
      break;
    case 1:
      clear_cells(row(), 0, column() + 1);
      break;
    case 2:
      clear_cells(row(), 0, kColumns);
      break;
    default:
      break;
  }
}

void Console::move_cursor(uint8_t final_byte, const CsiParams& p) {
  int rows = text_rows();
  switch (final_byte) {
    case 'H':
    case 'f': {
      // Parameters are one-based and clamped to the text rows: ESC[H and ESC[0;0H both go home,
      // and ESC[99;99H goes to the last text cell.
      int r = p.arg(0, 1), c = p.arg(1, 1);
      if (r < 1) r = 1;
      if (c < 1) c = 1;
      if (r > rows) r = rows;
      if (c > kColumns) c = kColumns;
      set_position(r - 1, c - 1);
      return;
    }
    case 'A': {
      // Worked out as an int before narrowing: row 2 moved up 5 is -3, which becomes 0 instead of
      // wrapping to a large byte.
      int r = row() - p.arg(0, 1);
      set_work(kCursorRow, static_cast<uint8_t>(r < 0 ? 0 : r));
      return;
    }
    case 'B': {
      int r = row() + p.arg(0, 1);
      set_work(kCursorRow, static_cast<uint8_t>(r >= rows ? rows - 1 : r));
      return;
    }
    case 'C': {
      int c = column() + p.arg(0, 1);
      set_work(kCursorColumn, static_cast<uint8_t>(c >= kColumns ? kColumns - 1 : c));
      return;
    }
    case 'D': {
      int c = column() - p.arg(0, 1);
      set_work(kCursorColumn, static_cast<uint8_t>(c < 0 ? 0 : c));
      return;
    }
    case 's':
      saved_row_ = row();
      saved_column_ = column();
      return;
    case 'u':
      // The text area may have shrunk since the save, through the key line or 20-row mode, so the
      // row is limited again.
      set_position(saved_row_ < rows ? saved_row_ : rows - 1, saved_column_);
      return;
    default:
      return;  // swallowed
  }
}

void Console::put_cell(uint16_t code) {
  uint16_t off = static_cast<uint16_t>(row() * kRowBytes + column() * 2);
  machine_.write16(kTextCodeSegment, off, code);
  machine_.write16(kTextAttrSegment, off, attribute());
  // Moves on at once, so filling the bottom right text cell scrolls the screen immediately.
  advance();
}

void Console::advance() {
  int c = column() + 1;
  if (c >= kColumns) {
    set_work(kCursorColumn, 0);
    line_feed();
  } else {
    set_work(kCursorColumn, static_cast<uint8_t>(c));
  }
}

void Console::line_feed() {
  int r = row() + 1;
  // The column is left alone; at the bottom the text moves and the cursor stays on the last text
  // row.
  if (r >= text_rows()) {
    scroll_up();
    r = text_rows() - 1;
  }
  set_work(kCursorRow, static_cast<uint8_t>(r));
}

void Console::scroll_up() {
  int rows = text_rows();
  // Runs from the top down, so each row is read before the next pass overwrites it. The key line
  // lies outside text_rows() and does not move.
  for (int r = 1; r < rows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      uint16_t from = static_cast<uint16_t>(r * kRowBytes + c * 2);
      uint16_t to = static_cast<uint16_t>(from - kRowBytes);
      machine_.write16(kTextCodeSegment, to, machine_.read16(kTextCodeSegment, from));
      // Only the even byte holds an attribute; odd addresses read FFh and ignore writes.
      machine_.write8(Core::linear(kTextAttrSegment, to),
                      machine_.read8(Core::linear(kTextAttrSegment, from)));
    }
  }
  clear_cells(rows - 1, 0, kColumns);
}

// Blanks take the current attribute, unlike clear_row(), and a count that passes the right edge is
// cut off there.
void Console::clear_cells(int r, int c, int count) {
  uint8_t a = attribute();
  for (int i = 0; i < count && c + i < kColumns; ++i) {
    uint16_t off = static_cast<uint16_t>(r * kRowBytes + (c + i) * 2);
    machine_.write16(kTextCodeSegment, off, 0x0020);
    machine_.write16(kTextAttrSegment, off, a);
  }
}

void Console::clear_row(int r) {
  for (int c = 0; c < kColumns; ++c) {
    uint16_t off = static_cast<uint16_t>(r * kRowBytes + c * 2);
    machine_.write16(kTextCodeSegment, off, 0x0020);
    machine_.write16(kTextAttrSegment, off, kDefaultAttribute);
  }
}

// ESC[2J, 1Ah and ESC*: the text rows cleared, the cursor home.
void Console::clear_screen() {
  int rows = text_rows();
  for (int r = 0; r < rows; ++r) clear_cells(r, 0, kColumns);
  set_position(0, 0);
}

void Console::draw_function_key_line() {
  int r = screen_rows() - 1;
  clear_row(r);
  for (int i = 0; i < kKeyFields; ++i) {
    const char* label = kKeyLabels[i];
    for (int k = 0; k < 6; ++k) {
      uint8_t ch = 0x20;
      // The pointer stops at the terminator, so a short label such as " C1" is padded with three
      // blanks.
      if (*label) ch = static_cast<uint8_t>(*label++);
      uint16_t off = static_cast<uint16_t>(r * kRowBytes + (kKeyColumns[i] + k) * 2);
      machine_.write16(kTextCodeSegment, off, ch);
      machine_.write16(kTextAttrSegment, off, kKeyLineAttribute);
    }
  }
}

void Console::set_function_key_line(bool shown) {
  if (shown == key_line_shown()) {
    if (shown) draw_function_key_line();
    return;
  }
  int last = screen_rows() - 1;
  if (shown) {
    // The cursor's row becomes the function-key line: the text moves up to make room.
    if (row() >= last) {
      // Has to run while the flag is still 0, so that text_rows() includes the last row. With 25
      // rows and the cursor on row 24, its text moves to row 23 and the cursor follows; with the
      // flag set first, that line would be lost under the labels.
      scroll_up();
      set_work(kCursorRow, static_cast<uint8_t>(last - 1));
    }
    set_work(kFunctionKeyLine, 1);
    draw_function_key_line();
  } else {
    set_work(kFunctionKeyLine, 0);
    clear_row(last);
  }
  machine_.hardware().set_function_key_line(shown);
}

void Console::set_twenty_rows(bool twenty) {
  // Asking for the mode already in force does nothing, so the screen is not cleared.
  if (twenty == (screen_rows() == 20)) return;
  set_work(kRowMode, twenty ? 0 : 1);
  machine_.hardware().set_rows(twenty ? 20 : 25);
  // Clears all 25 rows in either mode, so nothing remains below row 19 to reappear later.
  for (int r = 0; r < 25; ++r) clear_row(r);
  if (key_line_shown()) draw_function_key_line();
  set_position(0, 0);
}

}  // namespace machine
