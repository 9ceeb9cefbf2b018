// The program's console echoed on standard error: readable text, nothing the host's terminal would
// act on.
#include "host/frontend/console_echo.h"

#include <gtest/gtest.h>

namespace {

TEST(ConsoleEcho, ControlsAreShownAndLinesEndWithLf) {
  struct Case {
    std::string console;  // Shift-JIS, as the program wrote it
    std::string echoed;   // UTF-8
  };
  const Case cases[] = {
      {"cannot open A:\\Drel.txt\r\n", "cannot open A:\\Drel.txt\n"},
      {"no end of line", "no end of line\n"},
      {"one\r\ntwo\r\n", "one\ntwo\n"},
      {"\x96\xe2\x91\xe8\x8f\x57\r\n", "問題集\n"},
      // A path given to the program, holding controls: shown, not acted on.
      {"a\x07"
       "b\x08"
       "c\x7f"
       "d\r\n",
       "a\u2407b\u2408c\u2421d\n"},
      {std::string("bad\rline\x1a\0x", 11), "bad\u240dline\u241a\u2400x\n"},
      {"tab\there\n", "tab\there\n"},
      // The console's own escape sequences moved the cursor: left out.
      {"\x1b[2Jcleared\x1b[1;1H\r\n", "cleared\n"},
      {"\x1b*home", "home\n"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.console);
    EXPECT_EQ(host::console_echo_text(c.console), c.echoed);
  }
}

}  // namespace
