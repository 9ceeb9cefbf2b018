// What a terminal answers to the picture queries, and the window size the kernel keeps for it,
// from the input: the answers through the probe's parser (in pieces), the sizes through the
// check of what can be right, the pixel area and the picture fitting, and a picture drawn where
// one is; what was no answer through the key parser. Properties: the picture is never larger
// than the bound, the area never larger than a screen holds, and nothing is held after the end.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "host/terminal/graphics_mode.h"
#include "host/terminal/graphics_probe.h"
#include "host/terminal/key_parser.h"
#include "host/terminal/picture_fit.h"
#include "host/terminal/picture_writer.h"
#include "host/terminal/pixel_area.h"
#include "host/terminal/reported_sizes.h"
#include "render/frame.h"

namespace {

// A number of the first line, as the kernel's winsize holds one (0 to 65535).
int take_number(std::string_view& line) {
  while (!line.empty() && line[0] == ' ') line.remove_prefix(1);
  uint32_t v = 0;
  while (!line.empty() && line[0] >= '0' && line[0] <= '9') {
    v = (v * 10 + static_cast<uint32_t>(line[0] - '0')) & 0xFFFF;
    line.remove_prefix(1);
  }
  return static_cast<int>(v);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  // The first line: the terminal's size in columns, rows and pixels across and down (as the
  // kernel's winsize holds them), and what was asked for (0 auto, 1 cells, 2 sixel, 3 kitty).
  const size_t eol = input.find('\n');
  std::string_view line = input.substr(0, eol);
  input.remove_prefix(eol == std::string_view::npos ? input.size() : eol + 1);
  const int columns = take_number(line), rows = take_number(line);
  const int x_pixels = take_number(line), y_pixels = take_number(line);
  const auto request = static_cast<host::GraphicsRequest>(take_number(line) % 4);
  // The answers arrive in pieces: a 0xFF byte ends one.
  host::GraphicsReplies replies;
  size_t start = 0;
  for (size_t i = 0; i <= input.size(); ++i) {
    if (i < input.size() && input[i] != '\xFF') continue;
    replies.feed(input.substr(start, i - start));
    start = i + 1;
  }
  std::string other = replies.take_other();
  replies.finish();
  other += replies.take_other();
  const host::TerminalGraphics answers = replies.result();

  host::Graphics graphics = request == host::GraphicsRequest::sixel   ? host::Graphics::sixel
                            : request == host::GraphicsRequest::kitty ? host::Graphics::kitty
                            : request == host::GraphicsRequest::cells
                                ? host::Graphics::cells
                                : host::choose_graphics(answers, false, true);
  if (!host::unusable_sizes(answers, x_pixels, y_pixels, graphics).empty()) {
    graphics = host::Graphics::cells;
  }
  host::PixelArea area = host::pixel_area(columns, rows, x_pixels, y_pixels, answers);
  if (area.width > host::kLargestAreaPixels || area.height > host::kLargestAreaPixels) {
    std::abort();
  }
  if (!area.known()) area = host::assumed_pixel_area(columns, rows);
  const host::PictureFit fit = host::fit_picture(area.width, area.height);
  if (fit.width > host::kLargestPictureWidth || fit.height > host::kLargestPictureHeight ||
      fit.width < 0 || fit.height < 0) {
    std::abort();
  }
  // A picture as the front end draws it (the smaller ones: a large one costs only time).
  if (graphics != host::Graphics::cells && area.known() && fit.width <= 1280) {
    static render::Frame frame;
    host::PictureWriter writer(graphics, answers);
    writer.update(frame, area);
    if (writer.fit().width > host::kLargestPictureWidth) std::abort();
  }

  host::KeyParser parser;
  std::vector<host::KeyCode> keys;
  parser.feed(other, keys);
  parser.timeout(keys);
  if (parser.waiting()) std::abort();
  return 0;
}
