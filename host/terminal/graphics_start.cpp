#include "host/terminal/graphics_start.h"

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "host/frontend/messages.h"
#include "host/terminal/kitty_encoder.h"
#include "host/terminal/picture_fit.h"
#include "host/terminal/picture_writer.h"
#include "host/terminal/pixel_area.h"
#include "host/terminal/terminal_session.h"

namespace host {

namespace {

// Sixel: the cursor back under an image, as terminals start (picture_writer.cpp sets it beside).
constexpr char kSixelLeave[] = "\x1b[?8452l";

}  // namespace

Graphics start_graphics(TerminalFrontend& frontend, GraphicsRequest request, std::string& typed,
                        std::string& note) {
  if (request == GraphicsRequest::cells) return Graphics::cells;
  // The Linux console and a dumb terminal draw no pictures, and would print the kitty query.
  const char* term = std::getenv("TERM");
  const std::string_view term_name = term ? term : "";
  if (request == GraphicsRequest::automatic &&
      (term_name.rfind("linux", 0) == 0 || term_name == "dumb")) {
    return Graphics::cells;
  }
  std::string others;
  const TerminalGraphics answers =
      probe_graphics(STDIN_FILENO, STDOUT_FILENO, kGraphicsProbeMs, others);
  typed += others;
  Graphics graphics = Graphics::cells;
  if (request == GraphicsRequest::sixel) {
    graphics = Graphics::sixel;
  } else if (request == GraphicsRequest::kitty) {
    graphics = Graphics::kitty;
  } else {
    const bool multiplexer = inside_multiplexer(std::getenv("TMUX"), std::getenv("STY"), term);
    const PixelArea area = current_pixel_area(STDOUT_FILENO, answers);
    graphics = choose_graphics(answers, multiplexer, area.known());
    // A picture too small to read is no picture: cells, and a word at the end why.
    const PictureFit fit = PictureWriter(graphics, answers).fit_for(area);
    if (graphics != Graphics::cells && !legible(fit)) {
      note = format_message(tr("pictures were left out: this terminal has %d x %d pixels, and "
                               "the picture needs %d x %d to be legible"),
                            area.width, area.height, kLegibleWidth, kLegibleHeight);
      graphics = Graphics::cells;
    }
  }
  if (graphics == Graphics::sixel) {
    TerminalSession::set_leave_first(kSixelLeave);
  } else if (graphics == Graphics::kitty) {
    TerminalSession::set_leave_first(kKittyRemoveAll);
  }
  frontend.show_pictures(graphics, answers);
  return graphics;
}

}  // namespace host
