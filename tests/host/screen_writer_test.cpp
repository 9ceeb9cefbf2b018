#include "host/terminal/screen_writer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "host/terminal/colour_mode.h"

namespace {

using host::ColourMode;
using host::ScreenWriter;
using render::Rgb;
using render::TerminalCell;
using render::TerminalScreen;

constexpr char kBegin[] = "\x1b[?2026h";
constexpr char kEnd[] = "\x1b[?2026l";

void put(TerminalScreen& s, int row, int col, const std::string& utf8, uint8_t width = 1,
         Rgb fg = {255, 255, 255}) {
  TerminalCell& c = s.at(row, col);
  c.text_len = static_cast<uint8_t>(utf8.size());
  for (size_t i = 0; i < utf8.size(); ++i) c.text[i] = utf8[i];
  c.width = width;
  c.fg = fg;
  if (width == 2) {
    TerminalCell& right = s.at(row, col + 1);
    right = c;
    right.text_len = 0;
    right.width = 0;
  }
}

// The bytes of the update from `before` to `after` (a painted screen first).
std::string change(const TerminalScreen& before, const TerminalScreen& after,
                   ColourMode mode = ColourMode::direct) {
  ScreenWriter writer(mode);
  writer.update(before);
  return writer.update(after);
}

TEST(ScreenWriter, FirstPaintClearsInTheSheetsBackgroundThenNothingUnchangedIsWritten) {
  // A grey sheet with a word, and a long blank run and a short one in blue.
  auto screen = std::make_unique<TerminalScreen>();
  for (TerminalCell& c : screen->cells) c.bg = {102, 102, 102};
  put(*screen, 3, 10, "A");
  for (int col = 20; col < 40; ++col) screen->at(5, col).bg = {0, 0, 255};
  for (int col = 50; col < 53; ++col) screen->at(5, col).bg = {0, 0, 255};
  ScreenWriter writer(ColourMode::direct);
  const std::string first = writer.update(*screen);
  // Cleared in grey (the terminal erases in the colour set): only what differs is drawn; the
  // long run erased in its colour, the short one written.
  EXPECT_EQ(first, std::string("\x1b[0m\x1b[48;2;102;102;102m\x1b[2J\x1b[4;11H\x1b[38;2;255;255;"
                               "255mA\x1b[6;21H\x1b[48;2;0;0;255m\x1b[20X\x1b[51G   \x1b[?25l"));
  EXPECT_EQ(writer.update(*screen), "");
  writer.invalidate();
  EXPECT_EQ(writer.update(*screen), first);

  // A terminal that erases in its own colours: every cell of every row painted.
  host::TerminalOutput own_colours;
  own_colours.erases_in_colour = false;
  ScreenWriter painter(ColourMode::direct, own_colours);
  const std::string painted = painter.update(*screen);
  EXPECT_EQ(painted.rfind(std::string(kBegin) + "\x1b[0m\x1b[2J", 0), 0u);
  EXPECT_EQ(painted.substr(painted.size() - 8), kEnd);
  for (int row = 1; row <= 25; ++row) {
    EXPECT_NE(painted.find("\x1b[" + std::to_string(row) + ";1H"), std::string::npos) << row;
  }
  // A terminal without the update brackets: the same bytes without them.
  host::TerminalOutput unbracketed = own_colours;
  unbracketed.begin_update.clear();
  unbracketed.end_update.clear();
  ScreenWriter plain(ColourMode::direct, unbracketed);
  EXPECT_EQ(plain.update(*screen), painted.substr(8, painted.size() - 16));
  EXPECT_EQ(plain.message("drel", 80).find("2026"), std::string::npos);
  EXPECT_NE(painted.find(std::string(80, ' ')), std::string::npos);
  EXPECT_EQ(painter.update(*screen), "");
}

TEST(ScreenWriter, OneChangedCellIsOneMoveAndItsCharacter) {
  auto before = std::make_unique<TerminalScreen>();
  auto after = std::make_unique<TerminalScreen>(*before);
  put(*before, 4, 10, "A");
  put(*after, 4, 10, "B");
  EXPECT_EQ(change(*before, *after), std::string("\x1b[5;11HB"));
  // Two runs of a row: the second placed by its column.
  put(*after, 4, 30, "C", 1, {255, 0, 0});
  EXPECT_EQ(change(*before, *after), std::string("\x1b[5;11HB\x1b[31G\x1b[38;2;255;0;0mC"));
}

TEST(ScreenWriter, CharactersOfOtherWidthsCannotShiftTheRow) {
  struct Case {
    const char* name;
    std::string text;
    uint8_t width;
    std::string bytes;  // from the first cell's move to the next cell's character
  };
  const Case cases[] = {
      // Two columns in every terminal: written as it is, the next cell follows on.
      {"wide", "法", 2, "\x1b[3;5H法x"},
      // May be drawn one column or two: both cells blanked first, then an absolute move after.
      {"ambiguous in two cells", "□", 2, "\x1b[3;5H  \x1b[5G□\x1b[7Gx"},
      {"ambiguous in one cell", "─", 1, "\x1b[3;5H─\x1b[6Gx"},
      // One column in every terminal, in a two-cell slot: followed by a blank.
      {"narrow in two cells", "A", 2, "\x1b[3;5HA x"},
      // Two columns where the machine gives one: nothing a terminal can show there.
      {"wide in one cell", "円", 1, "\x1b[3;5H?x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto before = std::make_unique<TerminalScreen>();
    put(*before, 24, 79, "z");  // the foreground is white already
    put(*before, 2, 4, "y");
    put(*before, 2, 5, "y");
    auto after = std::make_unique<TerminalScreen>(*before);
    put(*after, 2, 4, c.text, c.width);
    put(*after, 2, 4 + c.width, "x");
    EXPECT_EQ(change(*before, *after), std::string(c.bytes));
  }
  // The cell after a one-cell character that may be drawn wide is drawn again, changed or not.
  auto before = std::make_unique<TerminalScreen>();
  put(*before, 2, 5, "x");
  auto after = std::make_unique<TerminalScreen>(*before);
  put(*after, 2, 4, "─");
  EXPECT_EQ(change(*before, *after), std::string("\x1b[3;5H─\x1b[6Gx"));

  // A two-cell character over one drawn the same way, or over blanks: nothing to blank first.
  auto white = std::make_unique<TerminalScreen>();
  put(*white, 2, 4, "□", 2);
  auto yellow = std::make_unique<TerminalScreen>(*white);
  put(*yellow, 2, 4, "□", 2, {255, 255, 0});
  EXPECT_EQ(change(*white, *yellow), std::string("\x1b[3;5H\x1b[38;2;255;255;0m□"));
  auto blank = std::make_unique<TerminalScreen>();
  EXPECT_EQ(change(*blank, *yellow).find("  "), std::string::npos);
}

TEST(ScreenWriter, ColoursInEachModeAndOnlyWhatChanged) {
  auto before = std::make_unique<TerminalScreen>();
  auto after = std::make_unique<TerminalScreen>();
  put(*after, 0, 0, "A", 1, {0, 255, 0});
  after->at(0, 0).bg = {170, 170, 170};
  after->at(0, 0).underline = true;
  put(*after, 0, 1, "B", 1, {0, 255, 0});
  after->at(0, 1).bg = {170, 170, 170};
  EXPECT_EQ(change(*before, *after, ColourMode::direct),
            std::string("\x1b[1;1H\x1b[4;38;2;0;255;0;48;2;170;170;170mA\x1b[24mB"));
  EXPECT_EQ(change(*before, *after, ColourMode::indexed256),
            std::string("\x1b[1;1H\x1b[4;38;5;46;48;5;248mA\x1b[24mB"));
  EXPECT_EQ(change(*before, *after, ColourMode::basic8),
            std::string("\x1b[1;1H\x1b[4;32;47mA\x1b[24mB"));

  struct Nearest {
    Rgb c;
    int index;
  };
  const Nearest table[] = {{{0, 0, 0}, 16},       {{255, 255, 255}, 231}, {{255, 0, 0}, 196},
                           {{0, 255, 255}, 51},   {{102, 102, 102}, 241}, {{34, 34, 34}, 235},
                           {{170, 170, 170}, 248}};
  for (const Nearest& n : table) EXPECT_EQ(host::nearest_256(n.c), n.index);
  EXPECT_EQ(host::colour_mode_for("truecolor", "xterm", 8), ColourMode::direct);
  EXPECT_EQ(host::colour_mode_for("24bit", "", 0), ColourMode::direct);
  EXPECT_EQ(host::colour_mode_for("", "tmux-256color", 0), ColourMode::indexed256);
  EXPECT_EQ(host::colour_mode_for("", "xterm", 256), ColourMode::indexed256);
  EXPECT_EQ(host::colour_mode_for("", "vt100", 8), ColourMode::basic8);
}

// A short update goes out as it is; a long one (a new question's text) as one synchronized update.
TEST(ScreenWriter, OnlyALongUpdateIsSynchronized) {
  auto before = std::make_unique<TerminalScreen>();
  auto after = std::make_unique<TerminalScreen>(*before);
  for (int col = 0; col < 80; ++col) put(*after, 3, col, "x", 1, {255, 0, 0});
  for (int col = 0; col < 80; ++col) put(*after, 9, col, "y", 1, {0, 255, 0});
  for (int col = 0; col < 80; ++col) put(*after, 15, col, "z", 1, {0, 0, 255});
  const std::string update = change(*before, *after);
  EXPECT_EQ(update.rfind(kBegin, 0), 0u);
  EXPECT_EQ(update.substr(update.size() - 8), kEnd);
}

// Known to draw the ambiguous-width characters one cell wide, the terminal gets them in runs,
// a two-cell one followed by a blank; unknown, each is blanked first and placed on its own.
TEST(ScreenWriter, AmbiguousCharactersKnownNarrowAreWrittenInRuns) {
  auto before = std::make_unique<TerminalScreen>();
  put(*before, 24, 79, "z");  // the foreground is white already
  auto after = std::make_unique<TerminalScreen>(*before);
  put(*after, 2, 4, "□", 2);
  put(*after, 2, 6, "■", 2);
  put(*after, 2, 8, "─");
  put(*after, 2, 9, "x");
  struct Case {
    host::AmbiguousWidth width;
    std::string bytes;
  } cases[] = {
      {host::AmbiguousWidth::narrow, "\x1b[3;5H□ ■ ─x"},
      {host::AmbiguousWidth::unknown, "\x1b[3;5H□\x1b[7G■\x1b[9G─\x1b[10Gx"},
      // Drawn two wide: the line through the terminal's line-drawing set, one cell.
      {host::AmbiguousWidth::wide, "\x1b[3;5H□\x1b[7G■\x1b[9G\x1b(0q\x1b(Bx"},
  };
  for (const Case& c : cases) {
    ScreenWriter writer(ColourMode::direct);
    writer.set_ambiguous_width(c.width);
    writer.update(*before);
    EXPECT_EQ(writer.update(*after), c.bytes) << static_cast<int>(c.width);
  }
}

// A terminal that draws box characters two cells wide: a frame's lines and corners go in one
// stretch of its line-drawing set (its own strings and characters, as terminfo gives them),
// blanks and all, left before any other character; without a line-drawing set, each is placed
// on its own.
TEST(ScreenWriter, BoxCharactersDrawnWideGoThroughTheLineDrawingSet) {
  auto before = std::make_unique<TerminalScreen>();
  put(*before, 24, 79, "z");
  auto after = std::make_unique<TerminalScreen>(*before);
  put(*after, 0, 0, "┌");
  put(*after, 0, 1, "─");
  put(*after, 0, 3, "┐");
  put(*after, 0, 4, "A");
  put(*after, 1, 0, "│");
  put(*after, 1, 1, "□", 2);
  struct Case {
    const char* name;
    std::string start, end, pairs;
    std::string bytes;
  } cases[] = {
      {"xterm", "\x1b(0", "\x1b(B", "jjkkllmmnnqqttuuvvwwxx",
       "\x1b[1;1H\x1b(0lq k\x1b(BA\x1b[2;1H\x1b(0x\x1b(B□"},
      {"screen", "\x0e", "\x0f", "++,,--..00jjkkllmmnnooppqqrrssttuuvvwwxx",
       "\x1b[1;1H\x0elq k\x0f"
       "A\x1b[2;1H\x0ex\x0f□"},
      {"no line-drawing set", "", "", "", "\x1b[1;1H┌\x1b[2G─\x1b[3G ┐\x1b[5GA\x1b[2;1H│\x1b[2G□"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host::TerminalOutput output;
    output.start_lines = c.start;
    output.end_lines = c.end;
    output.line_pairs = c.pairs;
    ScreenWriter writer(ColourMode::direct, output);
    writer.set_ambiguous_width(host::AmbiguousWidth::wide);
    writer.update(*before);
    EXPECT_EQ(writer.update(*after), c.bytes);
  }
}

// Without colours: no colour sequence, and only the attributes of the VT100 (0 bold underline
// reverse), all reset when one goes off.
TEST(ScreenWriter, WithoutColoursOnlyBoldUnderlineAndReverse) {
  auto before = std::make_unique<TerminalScreen>();
  put(*before, 24, 79, "z");
  auto after = std::make_unique<TerminalScreen>(*before);
  put(*after, 1, 0, "A", 1, {255, 255, 0});
  after->at(1, 0).bold = true;
  put(*after, 1, 1, "B", 1, {255, 0, 0});
  after->at(1, 1).underline = true;
  put(*after, 1, 2, "C");
  after->at(1, 2).reverse = true;
  after->at(1, 2).bg = {0, 255, 255};
  put(*after, 1, 3, "D");
  EXPECT_EQ(change(*before, *after, ColourMode::none),
            "\x1b[2;1H\x1b[1mA\x1b[0;4mB\x1b[0;7mC\x1b[0mD");
}

TEST(ScreenWriter, CursorShownOnlyWhereTheMachineShowsIt) {
  auto hidden = std::make_unique<TerminalScreen>();
  auto shown = std::make_unique<TerminalScreen>();
  shown->cursor_row = 3;
  shown->cursor_col = 7;
  EXPECT_EQ(change(*hidden, *shown), std::string("\x1b[4;8H\x1b[?25h"));
  EXPECT_EQ(change(*shown, *hidden), std::string("\x1b[?25l"));
}

TEST(ScreenWriter, MessageInPlaceOfTheScreenThenAFullPaint) {
  auto screen = std::make_unique<TerminalScreen>();
  ScreenWriter writer(ColourMode::direct);
  const std::string first = writer.update(*screen);
  const std::string message = writer.message("drel needs 80 x 25", 10);
  EXPECT_NE(message.find("\x1b[2J\x1b[H"), std::string::npos);
  EXPECT_NE(message.find("drel need"), std::string::npos);
  EXPECT_EQ(message.find("drel needs"), std::string::npos);
  // The cursor is hidden already; everything else is painted again.
  const std::string again = writer.update(*screen);
  EXPECT_EQ(again.rfind("\x1b[0m\x1b[48;2;0;0;0m\x1b[2J", 0), 0u);
  EXPECT_EQ(again.size(), first.size() - 6);
}

}  // namespace
