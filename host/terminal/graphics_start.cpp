#include "host/terminal/graphics_start.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "host/frontend/messages.h"
#include "host/terminal/graphics_queries.h"
#include "host/terminal/kitty_encoder.h"
#include "host/terminal/picture_fit.h"
#include "host/terminal/picture_writer.h"
#include "host/terminal/pixel_area.h"
#include "host/terminal/reported_sizes.h"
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
  struct winsize ws {};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0) ws = {};
  const TerminalGraphics answers =
      ask_about_graphics(request, ws.ws_xpixel > 0 && ws.ws_ypixel > 0, typed);
  // What the request and the answers would draw with, were the terminal's numbers right.
  Graphics want = Graphics::cells;
  if (request == GraphicsRequest::sixel) {
    want = Graphics::sixel;
  } else if (request == GraphicsRequest::kitty) {
    want = Graphics::kitty;
  } else {
    const bool multiplexer = inside_multiplexer(std::getenv("TMUX"), std::getenv("STY"), term);
    want = choose_graphics(answers, multiplexer, true);
  }
  // Numbers that cannot be right are said (the user may wonder why there are no pictures);
  // numbers not said at all leave `auto` with cells quietly.
  note = unusable_sizes(answers, ws.ws_xpixel, ws.ws_ypixel, want);
  Graphics graphics = note.empty() ? want : Graphics::cells;
  if (request == GraphicsRequest::automatic && graphics != Graphics::cells) {
    const PixelArea area = current_pixel_area(STDOUT_FILENO, answers);
    // A picture too small to read is no picture: cells, and a word at the end why.
    if (!area.known()) {
      graphics = Graphics::cells;
    } else if (!legible(PictureWriter(graphics, answers).fit_for(area))) {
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
