#include "tests/host/picture_decoders.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <map>

namespace picture_test {

namespace {

int read_number(std::string_view s, size_t& i) {
  int n = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') n = n * 10 + (s[i++] - '0');
  return n;
}

// Numbers separated by ';' from s[i] on.
std::vector<int> read_numbers(std::string_view s, size_t& i) {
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
  const std::string_view s = bytes.substr(0, end);
  std::map<std::pair<int, int>, std::array<int, 3>> painted;
  int x = 0, band = 0, current = 0;
  auto paint = [&](int value, int count) {
    for (int k = 0; k < count; ++k, ++x) {
      for (int bit = 0; bit < 6; ++bit) {
        if (!(value & (1 << bit))) continue;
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
      if (p[0] < 0 || p[0] > 255) {
        img.error = "register out of range";
        return img;
      }
      current = p[0];
      if (p.size() == 5) {
        if (p[1] != 2 || p[2] > 100 || p[3] > 100 || p[4] > 100) img.error = "not RGB percent";
        registers[static_cast<size_t>(current)] = {p[2], p[3], p[4]};
      } else if (p.size() != 1) {
        img.error = "malformed colour";
      }
    } else if (c == '!') {
      ++i;
      const int count = read_number(s, i);
      if (i >= s.size() || s[i] < 63 || s[i] > 126) {
        img.error = "malformed repeat";
        return img;
      }
      paint(s[i] - 63, count);
      ++i;
    } else if (c == '$') {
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
  img.pixels.assign(static_cast<size_t>(img.painted_width) * img.painted_height, std::nullopt);
  for (const auto& [at, colour] : painted) {
    img.pixels[static_cast<size_t>(at.second) * img.painted_width + at.first] = colour;
  }
  return img;
}

void apply_kitty(std::string_view bytes, KittyScreen& screen) {
  std::map<std::string, std::string> keys;
  std::string payload;
  bool open = false;
  size_t i = 0;
  while ((i = bytes.find("\x1b_G", i)) != std::string_view::npos) {
    const size_t end = bytes.find("\x1b\\", i);
    if (end == std::string_view::npos) {
      screen.error = "no ST";
      return;
    }
    const std::string_view body = bytes.substr(i + 3, end - i - 3);
    i = end + 2;
    const size_t semi = body.find(';');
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
    open = these["m"] == "1";
    if (open) continue;
    ++screen.commands;
    const std::string action = keys["a"];
    if (action == "d") {
      screen.present = false;
      continue;
    }
    if (keys["f"] != "24" || keys["o"] != "z" || keys["q"] != "2") {
      screen.error = "not quiet zlib RGB";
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
    if (action == "T") {
      if (keys["C"] != "1") screen.error = "placement moves the cursor";
      screen.present = true;
      screen.image.width = w;
      screen.image.height = h;
      screen.image.rgb = raw;
    } else if (action == "f") {
      const int x0 = std::stoi(keys["x"]), y0 = std::stoi(keys["y"]);
      if (!screen.present || keys["r"] != "1" || x0 + w > screen.image.width ||
          y0 + h > screen.image.height) {
        screen.error = "edit outside the image";
        return;
      }
      for (int y = 0; y < h; ++y) {
        std::copy_n(&raw[static_cast<size_t>(y) * w * 3], static_cast<size_t>(w) * 3,
                    &screen.image.rgb[(static_cast<size_t>(y0 + y) * screen.image.width + x0) * 3]);
      }
    } else {
      screen.error = "unknown action " + action;
      return;
    }
  }
}

}  // namespace picture_test
