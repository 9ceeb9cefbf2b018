#include "host/terminal/width_probe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using host::AmbiguousWidth;

TEST(WidthProbe, TheRequestDrawsEachCharacterAtTheTopLeftThenAsks) {
  EXPECT_EQ(host::width_probe_request(), "\x1b[H□\x1b[6n\x1b[H─\x1b[6n");
}

// The terminal's answers among keys typed meanwhile: the answers' columns out, the keys kept.
TEST(WidthProbe, AnswersAreTakenOutOfWhatWasTyped) {
  struct Case {
    std::string input;
    std::vector<int> columns;
    std::string rest;
    AmbiguousWidth width;
  } cases[] = {
      {"\x1b[1;2R\x1b[1;2R", {2, 2}, "", AmbiguousWidth::narrow},
      {"\x1b[1;3R\x1b[1;3R", {3, 3}, "", AmbiguousWidth::wide},
      {"a\x1b[1;2Rb\x1b[12;2R\x1b[A", {2, 2}, "ab\x1b[A", AmbiguousWidth::narrow},
      {"\x1b[1;2R\x1b[1;3R", {2, 3}, "", AmbiguousWidth::unknown},  // each its own way
      {"\x1b[1;2R", {2}, "", AmbiguousWidth::unknown},              // one answer only
      {"\x1b[1;2", {}, "\x1b[1;2", AmbiguousWidth::unknown},        // cut short
      {"\x1b[;2R", {}, "\x1b[;2R", AmbiguousWidth::unknown},
      {"", {}, "", AmbiguousWidth::unknown},
  };
  for (const Case& c : cases) {
    std::vector<int> columns;
    std::string rest;
    host::take_cursor_reports(c.input, columns, rest);
    EXPECT_EQ(columns, c.columns) << c.input.substr(1);
    EXPECT_EQ(rest, c.rest) << c.input.substr(1);
    EXPECT_EQ(host::width_from_reports(columns), c.width) << c.input.substr(1);
  }
}

// What the graphics probe read after the width probe gave up: the late reports still tell the
// width and are no keys (a cursor report reads as F3 with modifiers otherwise).
TEST(WidthProbe, LateReportsAreTakenOutOfWhatCameAfter) {
  struct Case {
    AmbiguousWidth before;
    std::string later;
    AmbiguousWidth width;
    std::string rest;
  } cases[] = {
      {AmbiguousWidth::unknown, "\x1b[1;3R\x1b[1;3Rq", AmbiguousWidth::wide, "q"},
      {AmbiguousWidth::unknown, "1\x1b[1;2R2\x1b[1;2R", AmbiguousWidth::narrow, "12"},
      {AmbiguousWidth::narrow, "\x1b[1;3R\x1b[1;3R", AmbiguousWidth::narrow, ""},
      {AmbiguousWidth::unknown, "\x1b[1;2R", AmbiguousWidth::unknown, ""},
      {AmbiguousWidth::unknown, "\x1b[B", AmbiguousWidth::unknown, "\x1b[B"},
  };
  for (const Case& c : cases) {
    std::string rest = "a";
    EXPECT_EQ(host::width_with_late_reports(c.before, c.later, rest), c.width) << c.later.substr(1);
    EXPECT_EQ(rest, "a" + c.rest) << c.later.substr(1);
  }
}

}  // namespace
