// The strings drel writes, as terminfo gives them for the terminal TERM names.
#include "host/terminal/terminal_output.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <term.h>

#include "host/terminal/key_parser.h"
#include "host/terminal/terminfo_keys.h"

namespace {

struct Terminal {
  bool known = false;
  host::TerminalOutput output;
  bool usable = false;
  std::string error;
};

// Each terminal in turn becomes terminfo's current one; the one before is let go.
Terminal terminal(const char* term) {
  if (cur_term) del_curterm(cur_term);
  setenv("TERM", term, 1);
  host::KeyParser parser;
  Terminal t;
  t.known = host::load_terminfo(parser) != host::kUnknownTerminal;
  t.usable = host::read_terminal_output(t.known, t.output, t.error);
  return t;
}

TEST(TerminalOutput, TerminfosStringsWhereTheyDifferFromAnsi) {
  const char* saved = std::getenv("TERM");
  const std::string old = saved ? saved : "";

  const Terminal xterm = terminal("xterm");
  ASSERT_TRUE(xterm.usable) << xterm.error;
  EXPECT_EQ(xterm.output.enter.rfind("\x1b[?1049h", 0), 0u);
  EXPECT_NE(xterm.output.leave.find("\x1b[?1049l"), std::string::npos);
  EXPECT_TRUE(xterm.output.ansi_cup);
  EXPECT_EQ(xterm.output.begin_update, "\x1b[?2026h");
  EXPECT_EQ(xterm.output.end_update, "\x1b[?2026l");

  // st reports each mode it does not know on its standard error: no synchronized updates. A
  // name that only begins with the letters keeps them.
  for (const char* term : {"st", "st-256color", "stterm-256color"}) {
    const Terminal st = terminal(term);
    ASSERT_TRUE(st.usable) << term << ": " << st.error;
    EXPECT_EQ(st.output.begin_update, "") << term;
    EXPECT_EQ(st.output.end_update, "") << term;
  }
  EXPECT_EQ(terminal("stv52").output.begin_update, "\x1b[?2026h");

  // The Linux console: its own cursor strings and reset, and no alternate screen, so the screen
  // is cleared when the terminal is handed back.
  const Terminal linux_console = terminal("linux");
  ASSERT_TRUE(linux_console.usable) << linux_console.error;
  EXPECT_EQ(linux_console.output.hide_cursor, "\x1b[?25l\x1b[?1c");
  EXPECT_EQ(linux_console.output.show_cursor, "\x1b[?25h\x1b[?0c");
  EXPECT_EQ(linux_console.output.reset, "\x1b[m\x0f");
  EXPECT_NE(linux_console.output.leave.find(linux_console.output.clear), std::string::npos);
  EXPECT_EQ(linux_console.output.enter.find("\x1b[?1049h"), std::string::npos);

  // A VT100: its cursor move without the padding, no cursor hiding, no column move (a full
  // move stands for it).
  const Terminal vt100 = terminal("vt100");
  ASSERT_TRUE(vt100.usable) << vt100.error;
  EXPECT_TRUE(vt100.output.ansi_cup);
  EXPECT_EQ(vt100.output.hide_cursor, "");
  std::string move;
  vt100.output.append_column(move, 4, 9);
  EXPECT_EQ(move, "\x1b[5;10H");

  // A terminal that cannot place its cursor, or one terminfo does not know.
  for (const char* term : {"dumb", "no-such-terminal"}) {
    const Terminal t = terminal(term);
    EXPECT_FALSE(t.usable) << term;
    EXPECT_NE(t.error.find(term), std::string::npos) << t.error;
    EXPECT_NE(t.error.find("--frontend=window"), std::string::npos) << t.error;
    EXPECT_NE(t.error.find("--keys"), std::string::npos) << t.error;
  }

  if (cur_term) del_curterm(cur_term);
  if (saved) {
    setenv("TERM", old.c_str(), 1);
  } else {
    unsetenv("TERM");
  }
}

}  // namespace
