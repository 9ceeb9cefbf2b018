/*
 * Decodes the built-in PNG through libpng's simplified API into RGBA pixels in memory and gives
 * them to SDL as the window's icon.
 */
#include "host/window/window_icon.h"

#include <png.h>

#include <cstring>
#include <vector>

#include "host/window/window_icon_png.h"

namespace host {

bool set_window_icon(SDL_Window* window) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, kWindowIconPng, kWindowIconPngSize)) return false;
  image.format = PNG_FORMAT_RGBA;
  std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  const int width = static_cast<int>(image.width);
  const int height = static_cast<int>(image.height);
  // The surface borrows the pixel vector instead of copying it, so the vector must outlive the
  // surface. The pitch is 4 bytes a pixel: 256 bytes for a 64-pixel row.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), width, height, 32,
                                                            width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return false;
  // SDL copies the pixels into the window system's icon.
  SDL_SetWindowIcon(window, surface);
  SDL_FreeSurface(surface);
  return true;
}

}  // namespace host
