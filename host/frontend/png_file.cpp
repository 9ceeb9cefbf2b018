/*
 * Encodes a picture to PNG in memory first and only then hands the bytes to safe_file, so a failed
 * encoding never touches the path. write_new_png_file() drives an Output itself, because it also
 * reports an error number.
 */
#include "host/frontend/png_file.h"

#include <cerrno>

#include "render/png.h"

namespace host {

namespace {

bool encode(const render::Frame& frame, const std::string& path, std::string& png,
            std::string& error) {
  std::string why;
  if (render::encode_png(frame, png, &why)) return true;
  error = "cannot write " + path + ": " + why;
  return false;
}

}  // namespace

bool write_png_file(const render::Frame& frame, const std::string& path, safe_file::Special special,
                    std::string& error) {
  std::string png;
  return encode(frame, path, png, error) && safe_file::write_file(path, png, special, error);
}

bool write_png_file(const uint8_t* rgb, int width, int height, const std::string& path,
                    safe_file::Special special, std::string& error) {
  std::string png, why;
  if (!render::encode_png_rgb(rgb, width, height, png, &why)) {
    error = "cannot write " + path + ": " + why;
    return false;
  }
  return safe_file::write_file(path, png, special, error);
}

bool write_new_png_file(const render::Frame& frame, const std::string& path, std::string& error,
                        int& error_number) {
  // Stands for a failed encoding, where no output exists to supply a number. It also remains after
  // success, so it means something only when the result is false.
  error_number = EINVAL;
  std::string png;
  if (!encode(frame, path, png, error)) return false;
  safe_file::Output out;
  if (out.open_new(path, error)) {
    // The result is not tested here, since commit() reports an earlier failed write.
    out.write(png);
    if (out.commit(error)) return true;
  }
  error_number = out.error_number();
  return false;
}

}  // namespace host
