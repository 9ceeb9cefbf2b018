/*
 * Maps four exact, case-sensitive spellings to their enum values; other text, an empty string
 * included, gives nullopt.
 */
#include "host/frontend/graphics_request.h"

namespace host {

std::optional<GraphicsRequest> parse_graphics_request(std::string_view text) {
  if (text == "auto") return GraphicsRequest::automatic;
  if (text == "cells") return GraphicsRequest::cells;
  if (text == "sixel") return GraphicsRequest::sixel;
  if (text == "kitty") return GraphicsRequest::kitty;
  return std::nullopt;
}

}  // namespace host
