/*
 * Turns sixel and kitty graphics strings back into pixels, so that tests can compare them with the
 * picture that was encoded. decode_sixel walks one image and paints into a map of pixels, using
 * colour registers that the caller owns and passes from image to image. apply_kitty gathers the
 * chunks of each command and then changes the list of placements in a KittyScreen, which
 * composite() flattens into one picture. Problems are reported in the result's `error` string, and
 * what was decoded before them stays.
 */
#include "tests/host/picture_decoders.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <map>

namespace picture_test {

namespace {

// Moves i past the digits. With no digit at i it returns 0 and leaves i alone, so a left-out
// parameter reads as 0.
int read_number(std::string_view s, size_t& i) {
  int n = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') n = n * 10 + (s[i++] - '0');
  return n;
}

// Numbers separated by ';' from s[i] on.
std::vector<int> read_numbers(std::string_view s, size_t& i) {
  // The list always has at least one entry, so callers may read element 0 unchecked; "1;;3" gives
  // 1, 0, 3.
  std::vector<int> out{read_number(s, i)};
  while (i < s.size() && s[i] == ';') {
    ++i;
    out.push_back(read_number(s, i));
  }
  return out;
}

std::vector<uint8_t> from_base64(std::string_view text, bool& ok) {
  std::vector<uint8_t> out;
  uint32_t bits = 0;
  int count = 0;
  for (char c : text) {
    int v;
    if (c >= 'A' && c <= 'Z')
      v = c - 'A';
    else if (c >= 'a' && c <= 'z')
      v = c - 'a' + 26;
    else if (c >= '0' && c <= '9')
      v = c - '0' + 52;
    else if (c == '+')
      v = 62;
    else if (c == '/')
      v = 63;
    else if (c == '=')
      break;
    else {
      ok = false;
      return out;
    }
    // Each character adds six bits, and a byte is taken from the top whenever eight are waiting.
    // For "TQ==": T is 19 and Q is 16, so bits is 1232 with count 12; 1232 >> 4 is 77, the letter
    // M, and the four bits left over are dropped at '='.
    bits = bits << 6 | static_cast<uint32_t>(v);
    count += 6;
    if (count >= 8) {
      count -= 8;
      out.push_back(static_cast<uint8_t>(bits >> count));
    }
  }
  return out;
}

std::vector<uint8_t> inflate_all(const std::vector<uint8_t>& packed, size_t expected, bool& ok) {
  std::vector<uint8_t> out(expected);
  uLongf size = static_cast<uLongf>(expected);
  // uncompress fails when the data needs more than `expected` bytes, and the size comparison
  // catches data that gives fewer, so only an exact fit passes.
  ok = uncompress(out.data(), &size, packed.data(), static_cast<uLong>(packed.size())) == Z_OK &&
       size == expected;
  return out;
}

}  // namespace

SixelImage decode_sixel(std::string_view bytes, std::array<std::array<int, 3>, 256>& registers) {
  SixelImage img;
  const size_t start = bytes.find("\x1bP");
  if (start == std::string_view::npos) {
    img.error = "no DCS";
    return img;
  }
  size_t i = start + 2;
  // The parameters before 'q' are skipped, not checked.
  read_numbers(bytes, i);
  if (i >= bytes.size() || bytes[i] != 'q') {
    img.error = "no q";
    return img;
  }
  ++i;
  const size_t end = bytes.find("\x1b\\", i);
  if (end == std::string_view::npos) {
    img.error = "no ST";
    return img;
  }
  // The cut is made at the end only, so i still counts from the start of `bytes`.
  const std::string_view s = bytes.substr(0, end);
  std::map<std::pair<int, int>, std::array<int, 3>> painted;
  int x = 0, band = 0, current = 0;
  // Paints one sixel `count` times at the current column. Bit 0 is the top row of the six-row
  // band, and clear bits leave what is already there, which lets several colours share a band. x
  // advances even for an empty sixel.
  auto paint = [&](int value, int count) {
    for (int k = 0; k < count; ++k, ++x) {
      for (int bit = 0; bit < 6; ++bit) {
        if (!(value & (1 << bit))) continue;
        // The colour is copied at the moment of painting, so redefining a register later in the
        // image doesn't change pixels already painted with it.
        painted[{x, band * 6 + bit}] = registers[static_cast<size_t>(current)];
        img.painted_width = std::max(img.painted_width, x + 1);
        img.painted_height = std::max(img.painted_height, band * 6 + bit + 1);
      }
    }
  };
  while (i < s.size()) {
    const char c = s[i];
    if (c == '"') {
      ++i;
      const std::vector<int> p = read_numbers(s, i);
      if (p.size() != 4 || p[0] != 1 || p[1] != 1) img.error = "raster attributes not 1:1";
      if (p.size() == 4) img.width = p[2], img.height = p[3];
    } else if (c == '#') {
      ++i;
      const std::vector<int> p = read_numbers(s, i);
      // Keeps the index within the 256 registers before it is used below.
      if (p[0] < 0 || p[0] > 255) {
        img.error = "register out of range";
        return img;
      }
      current = p[0];
      // Five numbers define a register and also select it: "#3;2;100;0;0" makes register 3 full
      // red and paints with it from then on. A single number only selects.
      if (p.size() == 5) {
        if (p[1] != 2 || p[2] > 100 || p[3] > 100 || p[4] > 100) img.error = "not RGB percent";
        registers[static_cast<size_t>(current)] = {p[2], p[3], p[4]};
      } else if (p.size() != 1) {
        img.error = "malformed colour";
      }
    } else if (c == '!') {
      ++i;
      const int count = read_number(s, i);
      // The repeat count must be followed by a sixel character: "!5~" paints five columns of six
      // pixels.
      if (i >= s.size() || s[i] < 63 || s[i] > 126) {
        img.error = "malformed repeat";
        return img;
      }
      paint(s[i] - 63, count);
      ++i;
    } else if (c == '$') {
      // Back to the first column of the same band, where the next colour is laid over it.
      x = 0;
      ++i;
    } else if (c == '-') {
      x = 0;
      ++band;
      ++i;
    } else if (c >= 63 && c <= 126) {
      paint(c - 63, 1);
      ++i;
    } else {
      img.error = std::string("unexpected byte ") + std::to_string(static_cast<unsigned char>(c));
      return img;
    }
  }
  // Pixels inside the painted extent that no sixel set stay nullopt, so a test can tell a hole
  // from black.
  img.pixels.assign(static_cast<size_t>(img.painted_width) * img.painted_height, std::nullopt);
  for (const auto& [at, colour] : painted) {
    img.pixels[static_cast<size_t>(at.second) * img.painted_width + at.first] = colour;
  }
  return img;
}

render::Picture KittyScreen::composite(int width, int height) const {
  render::Picture out;
  out.width = width;
  out.height = height;
  out.rgb.assign(static_cast<size_t>(width) * height * 3, 0);
  std::vector<const Placement*> order;
  for (const Placement& p : placements) order.push_back(&p);
  // The sort has to be stable: images of equal depth keep the order they were made in, so the
  // newer one is copied later and covers the older.
  std::stable_sort(order.begin(), order.end(),
                   [](const Placement* a, const Placement* b) { return a->z < b->z; });
  for (const Placement* p : order) {
    for (int y = 0; y < p->image.height; ++y) {
      for (int x = 0; x < p->image.width; ++x) {
        const int sx = p->x + x, sy = p->y + y;
        // Parts of an image beyond the right or bottom edge are cut off.
        if (sx >= width || sy >= height) continue;
        std::copy_n(&p->image.rgb[(static_cast<size_t>(y) * p->image.width + x) * 3], 3,
                    &out.rgb[(static_cast<size_t>(sy) * width + sx) * 3]);
      }
    }
  }
  return out;
}

// The cursor starts at the top left in each call and isn't kept in `screen`, so a position has to
// be in the same bytes as the image it is for. `error` is never reset here, so one check after
// several calls is enough.
void apply_kitty(std::string_view bytes, KittyScreen& screen) {
  std::map<std::string, std::string> keys;
  std::string payload;
  bool open = false;
  int row = 0, column = 0;
  for (size_t i = 0; i < bytes.size();) {
    if (bytes.compare(i, 2, "\x1b[") == 0) {
      // CSI: only a cursor position matters here.
      size_t j = i + 2;
      while (j < bytes.size() &&
             ((bytes[j] >= '0' && bytes[j] <= '9') || bytes[j] == ';' || bytes[j] == '?')) {
        ++j;
      }
      if (j < bytes.size() && bytes[j] == 'H') {
        size_t k = i + 2;
        const std::vector<int> p = read_numbers(bytes.substr(0, j), k);
        // CUP counts from 1 and reads a missing or zero number as 1; row and column count from 0.
        // "2;3H" gives row 1, column 2.
        row = (p.size() > 0 && p[0] > 0 ? p[0] : 1) - 1;
        column = (p.size() > 1 && p[1] > 0 ? p[1] : 1) - 1;
      }
      i = j + 1;
      continue;
    }
    // Anything that isn't a graphics command is stepped over one byte at a time and doesn't move
    // the cursor.
    if (bytes.compare(i, 3, "\x1b_G") != 0) {
      ++i;
      continue;
    }
    const size_t end = bytes.find("\x1b\\", i);
    if (end == std::string_view::npos) {
      screen.error = "no ST";
      return;
    }
    const std::string_view body = bytes.substr(i + 3, end - i - 3);
    i = end + 2;
    const size_t semi = body.find(';');
    // Without a ';' semi is npos, and the whole body is control data.
    const std::string_view control = body.substr(0, semi);
    std::map<std::string, std::string> these;
    for (size_t at = 0; at < control.size();) {
      size_t comma = control.find(',', at);
      if (comma == std::string_view::npos) comma = control.size();
      const std::string_view kv = control.substr(at, comma - at);
      const size_t eq = kv.find('=');
      if (eq == std::string_view::npos) {
        screen.error = "key without value";
        return;
      }
      these[std::string(kv.substr(0, eq))] = std::string(kv.substr(eq + 1));
      at = comma + 1;
    }
    // The first chunk's keys hold for the whole command; later chunks may carry only m and more
    // payload.
    if (!open) {
      keys = these;
      payload.clear();
    } else if (these.size() != 1 || !these.count("m")) {
      screen.error = "keys beyond m in a later chunk";
      return;
    }
    if (semi != std::string_view::npos) {
      const std::string_view chunk = body.substr(semi + 1);
      if (chunk.size() > 4096) screen.error = "chunk over 4096 bytes";
      payload += chunk;
    }
    // A command without m is complete in itself, as the lookup then gives an empty string.
    open = these["m"] == "1";
    if (open) continue;
    ++screen.commands;
    const std::string action = keys["a"];
    // q=2 keeps a terminal from sending replies, which would arrive as if typed.
    if (keys["q"] != "2") {
      screen.error = "the terminal is asked to answer";
      return;
    }
    if (action == "d") {
      const std::string what = keys["d"];
      auto& ps = screen.placements;
      if (what == "A") {
        ps.clear();
      } else if (what == "I") {
        const auto id = static_cast<uint32_t>(std::stoul(keys["i"]));
        ps.erase(std::remove_if(ps.begin(), ps.end(),
                                [id](const KittyScreen::Placement& p) { return p.id == id; }),
                 ps.end());
      } else {
        screen.error = "unknown deletion " + what;
        return;
      }
      continue;
    }
    if (action != "T") {
      screen.error = "unknown action " + action;
      return;
    }
    if (keys["f"] != "24" || keys["o"] != "z" || keys["C"] != "1") {
      screen.error = "not zlib RGB placed without moving the cursor";
      return;
    }
    const int w = std::stoi(keys["s"]), h = std::stoi(keys["v"]);
    bool ok = true;
    const std::vector<uint8_t> raw =
        inflate_all(from_base64(payload, ok), static_cast<size_t>(w) * h * 3, ok);
    if (!ok) {
      screen.error = "payload does not inflate to s x v x 3 bytes";
      return;
    }
    const auto id = static_cast<uint32_t>(std::stoul(keys["i"]));
    auto& ps = screen.placements;
    // An image sent again under the same id replaces the old one and counts as the newest among
    // images of its depth.
    ps.erase(std::remove_if(ps.begin(), ps.end(),
                            [id](const KittyScreen::Placement& p) { return p.id == id; }),
             ps.end());
    // The cursor's cell becomes a pixel position, and depth is 0 when z isn't given.
    KittyScreen::Placement p{id,
                             column * screen.cell_width,
                             row * screen.cell_height,
                             keys.count("z") ? std::stoi(keys["z"]) : 0,
                             {}};
    p.image.width = w;
    p.image.height = h;
    p.image.rgb = raw;
    ps.push_back(std::move(p));
  }
}

}  // namespace picture_test
