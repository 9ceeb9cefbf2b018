/*
 * Converts between packed 8-bit RGB pixels and PNG through libpng's simplified interface, writing
 * to memory and reading from a file. Failure is reported as false, with a message if the caller
 * passed a string for it. Frames have a fixed size that is checked in both directions, while the
 * general routines take the size as a parameter or hand it back.
 */
#include "render/png.h"

#include <png.h>

#include <cstring>

namespace render {

namespace {

bool fail(std::string* error, const std::string& message) {
  if (error) *error = message;
  return false;
}

}  // namespace

bool encode_png(const Frame& frame, std::string& png, std::string* error) {
  // The encoder gets a bare pointer, so a short buffer has to be caught here.
  if (frame.rgb.size() != static_cast<size_t>(kFrameWidth) * kFrameHeight * 3) {
    return fail(error, "frame has the wrong size");
  }
  return encode_png_rgb(frame.rgb.data(), kFrameWidth, kFrameHeight, png, error);
}

bool encode_png_rgb(const uint8_t* rgb, int width, int height, std::string& png,
                    std::string* error) {
  if (width <= 0 || height <= 0) return fail(error, "picture has no pixels");
  png_image image;
  // libpng expects the structure zeroed apart from the version.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  // The first call measures, the second writes.
  png_alloc_size_t size = 0;
  bool encoded = png_image_write_to_memory(&image, nullptr, &size, 0, rgb, width * 3, nullptr) != 0;
  if (encoded) {
    png.assign(size, '\0');
    encoded = png_image_write_to_memory(&image, png.data(), &size, 0, rgb, width * 3, nullptr) != 0;
    // The second call sets size to the bytes actually written.
    png.resize(size);
  }
  const std::string message = encoded ? "" : std::string(image.message);
  png_image_free(&image);
  if (!encoded) return fail(error, message);
  return true;
}

bool read_png_rgb(const std::string& path, std::vector<uint8_t>& rgb, int& width, int& height,
                  std::string* error) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    return fail(error, path + ": " + image.message);
  }
  // Set after the header is read, this makes libpng convert other pixel formats to RGB.
  image.format = PNG_FORMAT_RGB;
  // With no background given, libpng blends transparent pixels onto the buffer's contents, so the
  // zeros make them black.
  rgb.assign(PNG_IMAGE_SIZE(image), 0);
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
    const std::string message = path + ": " + image.message;
    png_image_free(&image);
    return fail(error, message);
  }
  // The size is handed back only on success, though rgb may already have been replaced.
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  return true;
}

bool read_png(const std::string& path, Frame& frame, std::string* error) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    return fail(error, path + ": " + image.message);
  }
  // Checked before the frame is touched: a picture of another size leaves it unchanged, whereas a
  // failure while decoding does not.
  if (image.width != static_cast<unsigned>(kFrameWidth) ||
      image.height != static_cast<unsigned>(kFrameHeight)) {
    png_image_free(&image);
    return fail(error, path + ": not a 640 x 400 picture");
  }
  image.format = PNG_FORMAT_RGB;
  frame.rgb.assign(static_cast<size_t>(kFrameWidth) * kFrameHeight * 3, 0);
  if (!png_image_finish_read(&image, nullptr, frame.rgb.data(), kFrameWidth * 3, nullptr)) {
    const std::string message = path + ": " + image.message;
    png_image_free(&image);
    return fail(error, message);
  }
  return true;
}

}  // namespace render
