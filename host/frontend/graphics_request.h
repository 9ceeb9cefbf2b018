// What the user asks of the terminal front end's pictures (--graphics=auto|cells|sixel|kitty):
// a host option, read with the others; the terminal front end decides from it
// (host/terminal/graphics_mode.h).
#pragma once

#include <optional>
#include <string_view>

namespace host {

enum class GraphicsRequest { automatic, cells, sixel, kitty };

std::optional<GraphicsRequest> parse_graphics_request(std::string_view text);

}  // namespace host
