/*
 * Turns a rectangle of an RGB picture into terminal commands appended to the caller's string. The
 * rectangle is clipped to the picture, its rows are copied out, deflated, written as base64 and
 * cut into chunks. No state is kept between calls, so choosing ids and depths is up to the caller,
 * and a rectangle left empty by clipping appends nothing.
 */
#include "host/terminal/kitty_encoder.h"

#include <zlib.h>

#include <algorithm>
#include <vector>

namespace host {

namespace {

constexpr size_t kChunk = 4096;  // base64 bytes a chunk, as the protocol allows

std::string base64(const std::vector<uint8_t>& bytes) {
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    const uint32_t v = bytes[i] << 16 | bytes[i + 1] << 8 | bytes[i + 2];
    out += kDigits[v >> 18 & 63];
    out += kDigits[v >> 12 & 63];
    out += kDigits[v >> 6 & 63];
    out += kDigits[v & 63];
  }
  // One byte left over gives two digits and "==", two bytes give three digits and "=": the single
  // byte 0xFF becomes "/w==".
  if (i < bytes.size()) {
    const uint32_t v = bytes[i] << 16 | (i + 1 < bytes.size() ? bytes[i + 1] << 8 : 0);
    out += kDigits[v >> 18 & 63];
    out += kDigits[v >> 12 & 63];
    out += i + 1 < bytes.size() ? kDigits[v >> 6 & 63] : '=';
    out += '=';
  }
  return out;
}

std::vector<uint8_t> deflate_bytes(const std::vector<uint8_t>& raw) {
  // compressBound is zlib's worst case, so the buffer cannot be too small; compress2 then
  // overwrites size with the length really used.
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::vector<uint8_t> packed(size);
  if (compress2(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK) {
    return {};
  }
  packed.resize(size);
  return packed;
}

// The pixels of a rectangle, row by row.
std::vector<uint8_t> pixels_of(const render::Picture& picture, const PixelRect& r) {
  std::vector<uint8_t> raw;
  raw.reserve(static_cast<size_t>(r.width) * r.height * 3);
  for (int y = r.y; y < r.y + r.height; ++y) {
    // Rows are found by the picture's width but copied by the rectangle's, so the rectangle must
    // already lie inside the picture.
    const auto* row = &picture.rgb[(static_cast<size_t>(y) * picture.width + r.x) * 3];
    raw.insert(raw.end(), row, row + static_cast<size_t>(r.width) * 3);
  }
  return raw;
}

// The command with its keys and the rectangle's pixels, in as many chunks as they need; the
// chunks after the first carry only m, as the protocol asks.
void append_command(std::string& out, const std::string& keys, const render::Picture& picture,
                    const PixelRect& r) {
  const std::string data = base64(deflate_bytes(pixels_of(picture, r)));
  size_t at = 0;
  bool first = true;
  do {
    // 4096 is a multiple of 4, so no base64 group is split: 10000 characters go as 4096, 4096 and
    // 1808, marked m=1, m=1 and m=0.
    const size_t n = std::min(kChunk, data.size() - at);
    const bool more = at + n < data.size();
    out += "\x1b_G";
    if (first) {
      out += keys;
      out += ',';
    }
    out += more ? "m=1" : "m=0";
    out += ';';
    out.append(data, at, n);
    out += "\x1b\\";
    at += n;
    first = false;
  } while (at < data.size());
}

std::string number(long n) {
  return std::to_string(n);
}

PixelRect clipped(const render::Picture& picture, const PixelRect& rect) {
  PixelRect r;
  r.x = std::clamp(rect.x, 0, picture.width);
  r.y = std::clamp(rect.y, 0, picture.height);
  // Depends on x being clamped already: in a picture 640 wide, x = 600 and width 100 leave 40.
  r.width = std::clamp(rect.width, 0, picture.width - r.x);
  r.height = std::clamp(rect.height, 0, picture.height - r.y);
  return r;
}

}  // namespace

void append_kitty_image(const render::Picture& picture, const PixelRect& rect, uint32_t id, int z,
                        std::string& out) {
  const PixelRect r = clipped(picture, rect);
  if (r.width == 0 || r.height == 0) return;
  // Raw pixels carry no size, so s and v must be the clipped one.
  append_command(out,
                 "a=T,f=24,o=z,q=2,C=1,i=" + number(id) + ",z=" + number(z) +
                     ",s=" + number(r.width) + ",v=" + number(r.height),
                 picture, r);
}

void append_kitty_removal(uint32_t id, std::string& out) {
  out += "\x1b_Ga=d,d=I,q=2,i=" + number(id) + "\x1b\\";
}

}  // namespace host
