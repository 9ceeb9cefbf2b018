/*
 * Chooses between cells, sixel and kitty pictures from the probe's answers, and tells from three
 * environment values whether a multiplexer is in between.
 */
#include "host/terminal/graphics_mode.h"

namespace host {

bool inside_multiplexer(const char* tmux, const char* sty, const char* term) {
  if ((tmux && *tmux) || (sty && *sty)) return true;
  const std::string_view t = term ? term : "";
  // Only the start is compared, so screen-256color and tmux-256color count too.
  return t.rfind("screen", 0) == 0 || t.rfind("tmux", 0) == 0;
}

Graphics choose_graphics(const TerminalGraphics& terminal, bool multiplexer,
                         bool pixel_size_known) {
  if (!terminal.answered || !pixel_size_known) return Graphics::cells;
  if (terminal.kitty && !multiplexer) return Graphics::kitty;
  if (terminal.sixel) return Graphics::sixel;
  return Graphics::cells;
}

}  // namespace host
