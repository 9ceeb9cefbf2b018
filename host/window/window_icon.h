// The window's icon: Drel's own (share/desktop/drel.svg, as the 64 x 64 PNG of the hicolor
// icons), built into the program.
#pragma once

#include <SDL.h>

namespace host {

// Sets the icon of the window; false (and the window keeps the desktop's default) when the
// built-in picture cannot be decoded.
bool set_window_icon(SDL_Window* window);

}  // namespace host
