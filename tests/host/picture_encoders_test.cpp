// The sixel and kitty strings of small pictures, decoded back to pixels by the tests' own
// decoders: every pixel of a rectangle painted in its colour and nothing outside it; and the
// rectangles that a change of a picture sends.
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "host/terminal/changed_rects.h"
#include "host/terminal/kitty_encoder.h"
#include "host/terminal/kitty_layers.h"
#include "host/terminal/picture_fit.h"
#include "host/terminal/sixel_encoder.h"
#include "tests/host/picture_decoders.h"

namespace {

using host::PixelRect;
using render::Picture;
using render::Rgb;

// Calls `colour` once for each pixel, row by row from the top left. A callable that keeps state,
// like the noise generator below, depends on that order.
Picture make_picture(int width, int height, const std::function<Rgb(int, int)>& colour) {
  Picture p;
  p.width = width;
  p.height = height;
  p.rgb.resize(static_cast<size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const Rgb c = colour(x, y);
      uint8_t* at = &p.rgb[(static_cast<size_t>(y) * width + x) * 3];
      at[0] = c.r;
      at[1] = c.g;
      at[2] = c.b;
    }
  }
  return p;
}

// The PC-9801's colours: analog palette steps of 17.
Rgb analog(int n) {
  // Fifteen steps of 17 reach 255. The colours repeat every 16 values of n and differ within them,
  // since the red steps do: n = 1 gives 17, 119, 187 and n = 16 is black again, like n = 0.
  return {static_cast<uint8_t>((n & 15) * 17), static_cast<uint8_t>((n * 7 & 15) * 17),
          static_cast<uint8_t>((n * 11 & 15) * 17)};
}

// `rect` is the part of the picture to encode, and `registers` is how many colour registers the
// encoder may use.
struct SixelCase {
  const char* name;
  int width, height;
  std::function<Rgb(int, int)> colour;
  PixelRect rect;
  int registers;
};

TEST(SixelEncoder, EveryPixelOfTheRectanglePaintedInItsColourAndNothingElse) {
  const Rgb white{255, 255, 255}, black{0, 0, 0}, cyan{0, 255, 255};
  // Sixels come in bands of six rows, so the heights include a full band (6), a last band with one
  // row (7 and 13) and a rectangle whose last band has five (11).
  const std::vector<SixelCase> cases = {
      {"one pixel", 1, 1, [&](int, int) { return white; }, {0, 0, 1, 1}, 16},
      {"one colour, a whole band", 9, 6, [&](int, int) { return cyan; }, {0, 0, 9, 6}, 16},
      {"last band of one row",
       5,
       7,
       [&](int x, int y) { return (x + y) % 2 ? white : black; },
       {0, 0, 5, 7},
       16},
      {"glyph-like strokes over a ground",
       24,
       16,
       [&](int x, int y) { return (x % 8 == 3 || y == 9) && x < 20 ? white : black; },
       {0, 0, 24, 16},
       16},
      {"long runs and a run at the right edge",
       40,
       12,
       [&](int x, int) { return x >= 33 ? cyan
                                : x < 6 ? white
                                        : black; },
       {0, 0, 40, 12},
       16},
      {"a rectangle inside the picture",
       30,
       20,
       [&](int x, int y) { return analog(x / 3 + y); },
       {8, 6, 13, 11},
       256},
      {"sixteen colours in sixteen registers",
       16,
       13,
       [&](int x, int) { return analog(x); },
       {0, 0, 16, 13},
       16},
      {"more colours than registers at first: they start over",
       4,
       4,
       [&](int x, int y) { return analog(x + 4 * y); },
       {0, 0, 4, 4},
       16},
  };
  for (const SixelCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Picture picture = make_picture(c.width, c.height, c.colour);
    host::SixelEncoder encoder(c.registers);
    std::string bytes;
    encoder.encode(picture, c.rect, bytes);
    // The registers start at zero for each case, so a colour that the image uses without defining
    // it would decode as black.
    std::array<std::array<int, 3>, 256> registers{};
    const picture_test::SixelImage image = picture_test::decode_sixel(bytes, registers);
    ASSERT_EQ(image.error, "");
    EXPECT_EQ(image.width, c.rect.width);
    EXPECT_EQ(image.height, c.rect.height);
    // These two stop the test if anything is painted beyond the right or bottom edge, or falls
    // short of it. The pixel index below relies on them.
    ASSERT_EQ(image.painted_width, c.rect.width);
    ASSERT_EQ(image.painted_height, c.rect.height);
    int wrong = 0;
    for (int y = 0; y < c.rect.height; ++y) {
      for (int x = 0; x < c.rect.width; ++x) {
        // The decoded image starts at the rectangle's corner, not the picture's: with the
        // rectangle at 8, 6, decoded pixel 0, 0 is compared with picture pixel 8, 6.
        const Rgb want = picture.pixel(c.rect.x + x, c.rect.y + y);
        const auto& got = image.pixels[static_cast<size_t>(y) * image.painted_width + x];
        // Sixel colours are whole percents, so the wanted colour is rounded in the same way before
        // it is compared.
        const std::array<int, 3> percent = {
            host::sixel_percent(want.r), host::sixel_percent(want.g), host::sixel_percent(want.b)};
        // An unpainted pixel counts as wrong, and has to be tested before its value is read.
        if (!got || *got != percent) ++wrong;
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

TEST(SixelEncoder, PercentsRoundToTheNearest) {
  for (auto [component, percent] :
       {std::pair{0, 0}, {255, 100}, {17, 7}, {34, 13}, {128, 50}, {170, 67}, {187, 73}}) {
    EXPECT_EQ(host::sixel_percent(component), percent) << component;
  }
}

// The registers an image defines.
std::set<int> defined_registers(const std::string& bytes) {
  std::set<int> out;
  // Only definitions match. A plain selection such as "#3" has no ";2;" after the number and is
  // passed over.
  static const std::regex definition("#([0-9]+);2;");
  for (auto it = std::sregex_iterator(bytes.begin(), bytes.end(), definition);
       it != std::sregex_iterator(); ++it) {
    out.insert(std::stoi((*it)[1]));
  }
  return out;
}

TEST(SixelEncoder, AColourKeepsItsRegisterFromImageToImage) {
  // Images of colours {0, 1}, {1, 2}, {2, 3}: four registers in all, the shared ones the same,
  // so that a terminal whose images share registers keeps the earlier images' colours.
  host::SixelEncoder encoder(16);
  // Gathers register numbers over all three images. They make six definitions between them, but
  // the colours 0 to 3 should take just four registers.
  std::set<int> all;
  std::array<std::array<int, 3>, 256> registers{};
  std::vector<std::string> images;
  for (int first = 0; first < 3; ++first) {
    // The columns alternate between two neighbouring colours, the second of which is the first
    // colour of the next image.
    const Picture p = make_picture(4, 6, [&](int x, int) { return analog(first + (x & 1)); });
    std::string bytes;
    encoder.encode(p, {0, 0, 4, 6}, bytes);
    const std::set<int> regs = defined_registers(bytes);
    EXPECT_EQ(regs.size(), 2u);
    all.insert(regs.begin(), regs.end());
    images.push_back(bytes);
  }
  EXPECT_EQ(all.size(), 4u);
  // The first image's colours are still in the registers after the others were decoded.
  for (const std::string& bytes : images) picture_test::decode_sixel(bytes, registers);
  for (int reg : defined_registers(images[0])) {
    // The lower of the two registers is taken to hold analog(0), the colour of column 0, so the
    // test also relies on registers being given out in ascending order as colours are met.
    const Rgb c = analog(reg == *defined_registers(images[0]).begin() ? 0 : 1);
    EXPECT_EQ(registers[static_cast<size_t>(reg)],
              (std::array<int, 3>{host::sixel_percent(c.r), host::sixel_percent(c.g),
                                  host::sixel_percent(c.b)}));
  }
}

struct RectCase {
  const char* name;
  std::vector<std::pair<int, int>> changed;  // pixels of a 64 x 40 picture, cells 8 x 10
  std::vector<PixelRect> rects;
};

TEST(ChangedRects, CellsOfTheChangesJoinedAlongRowsAndDownColumns) {
  // A changed pixel stands for its whole cell: 9, 11 lies in the cell at 8, 10. Cells in a row are
  // joined across up to three unchanged ones, so x = 0 and x = 32 (cells 0 and 4) share a
  // rectangle 40 wide, while x = 0 and x = 40 (cells 0 and 5) don't.
  const std::vector<RectCase> cases = {
      {"nothing", {}, {}},
      {"one pixel: its cell", {{9, 11}}, {{8, 10, 8, 10}}},
      {"two cells three apart share a rectangle", {{0, 0}, {32, 0}}, {{0, 0, 40, 10}}},
      {"two cells four apart do not", {{0, 0}, {40, 0}}, {{0, 0, 8, 10}, {40, 0, 8, 10}}},
      {"the same columns in rows below grow one rectangle",
       {{17, 1}, {18, 12}, {20, 25}},
       {{16, 0, 8, 30}}},
      {"other columns below: a rectangle of their own",
       {{17, 1}, {30, 12}},
       {{16, 0, 8, 10}, {24, 10, 8, 10}}},
      {"the last cells cut at the picture's edge", {{63, 39}}, {{56, 30, 8, 10}}},
  };
  const Picture before = make_picture(64, 40, [](int, int) { return Rgb{}; });
  for (const RectCase& c : cases) {
    SCOPED_TRACE(c.name);
    Picture after = before;
    // Changes the green byte only, which must be enough to mark the cell. The expected rectangles
    // are compared in order, too.
    for (auto [x, y] : c.changed) after.rgb[(static_cast<size_t>(y) * 64 + x) * 3 + 1] = 200;
    EXPECT_EQ(host::changed_rects(before, after, 8, 10), c.rects);
  }
  // A picture of another size is sent whole.
  const Picture wider = make_picture(72, 40, [](int, int) { return Rgb{}; });
  EXPECT_EQ(host::changed_rects(before, wider, 8, 10), (std::vector<PixelRect>{{0, 0, 72, 40}}));
  // Cells that do not divide the picture: the right column is cut.
  const Picture odd = make_picture(20, 7, [](int, int) { return Rgb{}; });
  Picture odd_after = odd;
  // Pixel 19, 6 lies in cell column 3 and row 1, which starts at 18, 4. The picture ends at 20 x
  // 7, leaving 2 x 3 pixels of that 6 x 4 cell.
  odd_after.rgb[(6 * 20 + 19) * 3] = 1;
  EXPECT_EQ(host::changed_rects(odd, odd_after, 6, 4), (std::vector<PixelRect>{{18, 4, 2, 3}}));
}

TEST(KittyLayers, TheImagesOverEachOtherShowEachNewPictureAndNoneIsKeptHidden) {
  // Pictures of 40 x 30 pixels, cells of 4 x 6: 10 x 5 cells. Each step is sent as the changed
  // rectangles of the one before it.
  const std::vector<std::pair<const char*, std::function<Rgb(int, int)>>> steps = {
      {"the first picture, whole", [](int x, int y) { return analog(x + y); }},
      {"nothing changed", [](int x, int y) { return analog(x + y); }},
      {"one pixel",
       [](int x, int y) {
         return x == 5 && y == 7 ? Rgb{1, 2, 3} : analog(x + y);
       }},
      {"two corners",
       [](int x, int y) {
         // Within 40 x 30 pixels, x + y is 0 only at the top left and x * y is 39 * 29 only at the
         // bottom right. The pixel changed in the step before stays as it was.
         return (x + y == 0 || x * y == 39 * 29) ? Rgb{}
                : x == 5 && y == 7               ? Rgb{1, 2, 3}
                                                 : analog(x + y);
       }},
      {"a band across",
       [](int x, int y) {
         return y >= 10 && y < 20 ? Rgb{9, 9, 9} : analog(x);
       }},
      {"everything", [](int x, int y) { return analog(x * y); }},
  };
  host::KittyLayers layers;
  // The screen is kept through all steps, as a terminal would keep it: an image wrongly left over
  // or removed in one step shows up in the comparison of a later one.
  picture_test::KittyScreen screen;
  screen.cell_width = 4;
  screen.cell_height = 6;
  Picture shown;
  bool first = true;
  for (const auto& [name, colour] : steps) {
    SCOPED_TRACE(name);
    const Picture next = make_picture(40, 30, colour);
    std::string bytes;
    layers.update(next, host::changed_rects(shown, next, 4, 6), first, 4, 6, bytes);
    picture_test::apply_kitty(bytes, screen);
    ASSERT_EQ(screen.error, "");
    EXPECT_EQ(screen.composite(40, 30).rgb, next.rgb);
    // The encoder's own count must agree with what the terminal holds, or images would pile up
    // there unnoticed.
    EXPECT_EQ(screen.placements.size(), layers.images());
    // 50 is one image for each of the 10 x 5 cells.
    EXPECT_LE(layers.images(), 50u);
    shown = next;
    first = false;
  }
  // The same cell changed again and again: the image it showed before goes each time.
  for (int n = 0; n < 20; ++n) {
    Picture next = shown;
    // Pixel 0, 0 is black after the last step above, so n = 0 changes nothing and the other 19
    // rounds each change the first cell.
    next.rgb[0] = static_cast<uint8_t>(n);
    std::string bytes;
    layers.update(next, host::changed_rects(shown, next, 4, 6), false, 4, 6, bytes);
    picture_test::apply_kitty(bytes, screen);
    shown = next;
  }
  ASSERT_EQ(screen.error, "");
  EXPECT_EQ(screen.composite(40, 30).rgb, shown.rgb);
  EXPECT_LE(screen.placements.size(), 20u);
  // Cleared: no image is left.
  std::string bytes;
  layers.clear(bytes);
  picture_test::apply_kitty(bytes, screen);
  EXPECT_TRUE(screen.placements.empty());
  EXPECT_EQ(layers.images(), 0u);
}

TEST(KittyEncoder, ALargePictureGoesInChunksAndIsDeletedByItsIdOrWithAll) {
  // Noise does not compress: many chunks of 4096 base64 bytes.
  uint32_t seed = 1;
  // The top three bytes of the seed are used because the low bits of such a generator repeat after
  // short periods. The pixels come to 48000 bytes before packing.
  const Picture noise = make_picture(160, 100, [&](int, int) {
    seed = seed * 1103515245u + 12345u;
    return Rgb{static_cast<uint8_t>(seed >> 24), static_cast<uint8_t>(seed >> 16),
               static_cast<uint8_t>(seed >> 8)};
  });
  std::string bytes = "\x1b[2;3H";
  host::append_kitty_image(noise, {0, 0, 160, 100}, 3, 0, bytes);
  EXPECT_GT(bytes.size(), 3 * 4096u);
  picture_test::KittyScreen screen;
  picture_test::apply_kitty(bytes, screen);
  ASSERT_EQ(screen.error, "");
  // Chunks are not counted one by one: the whole image is a single command, counted when its last
  // chunk arrives.
  EXPECT_EQ(screen.commands, 1);
  ASSERT_EQ(screen.placements.size(), 1u);
  // The cursor was put at row 2, column 3, which is one cell of 16 pixels down and two cells of 8
  // across.
  EXPECT_EQ(screen.placements[0].x, 2 * 8);
  EXPECT_EQ(screen.placements[0].y, 1 * 16);
  EXPECT_EQ(screen.placements[0].image.rgb, noise.rgb);
  std::string removal;
  // No image has id 4, so this removal must leave image 3 in place.
  host::append_kitty_removal(4, removal);
  picture_test::apply_kitty(removal, screen);
  EXPECT_EQ(screen.placements.size(), 1u);
  // The encoder functions append to the string, so without this the removal of 4 would be sent
  // again.
  removal.clear();
  host::append_kitty_removal(3, removal);
  picture_test::apply_kitty(removal, screen);
  EXPECT_TRUE(screen.placements.empty());
  // Places the image once more, so that the removal of all has something to delete.
  picture_test::apply_kitty(bytes, screen);
  picture_test::apply_kitty(host::kKittyRemoveAll, screen);
  EXPECT_TRUE(screen.placements.empty());
  EXPECT_EQ(screen.error, "");
}

TEST(PictureFit, LargestWholeScaleElseTheLargestOfTheSameProportions) {
  struct Case {
    int width, height;
    host::PictureFit fit;
  };
  // Both sides must fit: 1279 x 900 stays at scale 1 because scale 2 needs 1280. A scale of 0
  // marks a picture smaller than 640 x 400. There 640 x 399 allows a width of 638 at 8:5, which
  // goes down to 560, a multiple of 80. Under 80 wide the width is kept as it is, and 60 gives a
  // height of 37.5, cut to 37.
  for (const Case& c : std::vector<Case>{
           {640, 400, {640, 400, 1}},
           {800, 500, {640, 400, 1}},
           {1279, 900, {640, 400, 1}},
           {1280, 800, {1280, 800, 2}},
           {2000, 1250, {1920, 1200, 3}},
           // Below 640 x 400: 8:5, a multiple of 80 wide.
           {480, 325, {480, 300, 0}},
           {639, 400, {560, 350, 0}},
           {640, 399, {560, 350, 0}},
           {60, 40, {60, 37, 0}},
           {0, 400, {0, 0, 0}},
       }) {
    const host::PictureFit got = host::fit_picture(c.width, c.height);
    EXPECT_EQ(got.width, c.fit.width) << c.width << " x " << c.height;
    EXPECT_EQ(got.height, c.fit.height) << c.width << " x " << c.height;
    EXPECT_EQ(got.scale, c.fit.scale) << c.width << " x " << c.height;
  }
}

}  // namespace
