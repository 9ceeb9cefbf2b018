// The terminal's colours of a cell with 8 and 16 colours: nothing visible in its background's
// colour, whatever two colours of the sheet fall on the same one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/terminal/colour_mode.h"

namespace {

using host::ColourMode;
using render::Rgb;

// The palette index an SGR colour asks for ("3N", "9N", "4N", "10N").
int basic_index(ColourMode mode, Rgb c, bool background) {
  std::string sgr;
  host::append_colour(sgr, mode, c, background);
  const int n = sgr.back() - '0';
  const bool bright = background ? sgr.size() == 3 : sgr[0] == '9';
  return bright ? n + 8 : n;
}

TEST(ColourMode, NothingVisibleIsDrawnInItsBackgroundsColour) {
  // Every colour of a 6-level cube: the sheet's colours and their near neighbours.
  std::vector<Rgb> colours;
  for (int r = 0; r < 256; r += 51) {
    for (int g = 0; g < 256; g += 51) {
      for (int b = 0; b < 256; b += 51) {
        colours.push_back(
            Rgb{static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)});
      }
    }
  }
  for (ColourMode mode : {ColourMode::basic8, ColourMode::basic16}) {
    int same_before = 0;
    for (Rgb fg : colours) {
      for (Rgb bg : colours) {
        const host::CellColours shown = host::terminal_colours(mode, fg, bg, true);
        const int f = basic_index(mode, shown.fg, false);
        const int b = basic_index(mode, shown.bg, true);
        ASSERT_NE(f, b) << "mode " << static_cast<int>(mode) << ": " << int{fg.r} << ","
                        << int{fg.g} << "," << int{fg.b} << " on " << int{bg.r} << "," << int{bg.g}
                        << "," << int{bg.b};
        // A blank cell keeps its colours as they fall.
        const host::CellColours blank = host::terminal_colours(mode, fg, bg, false);
        same_before += basic_index(mode, blank.fg, false) == basic_index(mode, blank.bg, true);
      }
    }
    // The rule has work to do: many pairs fall on one colour before it.
    EXPECT_GT(same_before, 1000) << static_cast<int>(mode);
  }
}

}  // namespace
