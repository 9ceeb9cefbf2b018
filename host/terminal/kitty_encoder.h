// Pictures in a terminal of the kitty graphics protocol: a rectangle of a picture as an image of
// its own, placed at the cursor without moving it; and an image's deletion. Pixels go as 24-bit
// RGB, zlib-compressed, base64 in chunks of 4096 bytes; the terminal is asked not to answer.
#pragma once

#include <cstdint>
#include <string>

#include "host/terminal/changed_rects.h"
#include "render/picture.h"

namespace host {

// Appends `rect` of `picture` as image `id` (replacing one of that id), placed at the cursor at
// depth `z` (a later image over an earlier one at a lower depth).
void append_kitty_image(const render::Picture& picture, const PixelRect& rect, uint32_t id, int z,
                        std::string& out);

// Appends the deletion of image `id`: its placement and its pixels.
void append_kitty_removal(uint32_t id, std::string& out);

// Every image placed on the screen, deleted (what the terminal is left with at the end).
inline constexpr char kKittyRemoveAll[] = "\x1b_Ga=d,d=A,q=2\x1b\\";

}  // namespace host
