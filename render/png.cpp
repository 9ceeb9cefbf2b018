#include "render/png.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace render {

namespace {

bool fail(std::string* error, const std::string& message) {
  if (error) *error = message;
  return false;
}

}  // namespace

bool write_png(const Frame& frame, const std::string& path, std::string* error) {
  if (frame.rgb.size() != static_cast<size_t>(kFrameWidth) * kFrameHeight * 3) {
    return fail(error, "frame has the wrong size");
  }
  return write_png_rgb(frame.rgb.data(), kFrameWidth, kFrameHeight, path, error);
}

bool write_png_rgb(const uint8_t* rgb, int width, int height, const std::string& path,
                   std::string* error) {
  if (width <= 0 || height <= 0) return fail(error, "picture has no pixels");
  const std::string tmp = path + ".tmp";
  FILE* file = std::fopen(tmp.c_str(), "wb");
  if (!file) return fail(error, path + ": " + std::strerror(errno));

  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  const bool encoded = png_image_write_to_stdio(&image, file, 0, rgb, width * 3, nullptr) != 0;
  std::string message = encoded ? "" : path + ": " + image.message;
  png_image_free(&image);
  // A full disk shows up when the buffered data is flushed.
  const bool flushed = std::fflush(file) == 0 && !std::ferror(file);
  if (encoded && !flushed) message = path + ": " + std::strerror(errno);
  const bool closed = std::fclose(file) == 0;
  if (encoded && flushed && !closed) message = path + ": " + std::strerror(errno);
  if (!message.empty()) {
    std::remove(tmp.c_str());
    return fail(error, message);
  }
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    message = path + ": " + std::strerror(errno);
    std::remove(tmp.c_str());
    return fail(error, message);
  }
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
  image.format = PNG_FORMAT_RGB;
  rgb.assign(PNG_IMAGE_SIZE(image), 0);
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
    const std::string message = path + ": " + image.message;
    png_image_free(&image);
    return fail(error, message);
  }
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
