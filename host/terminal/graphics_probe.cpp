#include "host/terminal/graphics_probe.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <vector>

namespace host {

namespace {

constexpr char kEsc = '\x1b';

std::vector<int> numbers(std::string_view params) {
  std::vector<int> out;
  int n = 0;
  bool any = false;
  for (char c : params) {
    if (c >= '0' && c <= '9') {
      // Further digits are dropped once n has six of them, so a long run of digits cannot overflow
      // the int.
      if (n < 100000) n = n * 10 + (c - '0');
      any = true;
    } else if (c == ';') {
      // A parameter without digits counts as 0 and keeps its place: "1;;3" gives 1, 0, 3.
      out.push_back(any ? n : 0);
      n = 0;
      any = false;
    }
  }
  out.push_back(any ? n : 0);
  return out;
}

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t w = write(fd, bytes.data(), bytes.size());
    // An interrupted write is tried again; a partial one continues with the bytes that are left.
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(w));
  }
  return true;
}

}  // namespace

const char kGraphicsQueries[] =
    "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\"  // kitty: a 1 x 1 image, only checked
    "\x1b[?1;1;0S"                                // sixel colour registers
    "\x1b[?2;4;0S"                                // the largest sixel image
    "\x1b[16t"                                    // cell size in pixels
    "\x1b[14t"                                    // text area size in pixels
    "\x1b[c";                                     // primary device attributes

void GraphicsReplies::feed(std::string_view bytes) {
  held_.append(bytes);
  size_t at = 0;
  while (at < held_.size()) {
    if (drop_.active()) {
      const size_t used = drop_.feed(std::string_view(held_).substr(at));
      at += used;
      if (drop_.active()) {
        if (used == 0) break;  // an ESC: the next byte tells whether it is ST
        continue;
      }
      // A device attributes answer too long to hold ends the wait like any other (its list of
      // features is not read).
      if (dropping_attributes_ && drop_.final_byte() == 'c') result_.answered = true;
      dropping_attributes_ = false;
      continue;
    }
    held_.erase(0, at);
    at = 0;
    const size_t used = parse_one();
    if (used == 0) break;
    at = used;
  }
  held_.erase(0, at);
}

void GraphicsReplies::finish() {
  drop_.stop();
  // An ESC alone may be the ESC key; anything longer was the start of an answer.
  if (held_.size() == 1) other_ += held_;
  held_.clear();
}

std::string GraphicsReplies::take_other() {
  std::string out;
  out.swap(other_);
  return out;
}

size_t GraphicsReplies::parse_one() {
  // No answer is read from more than kLongestHeldAnswer bytes, however many came at once.
  const std::string_view s(held_.data(), std::min(held_.size(), kLongestHeldAnswer));
  if (s[0] != kEsc) {
    other_ += s[0];
    return 1;
  }
  if (s.size() < 2) return 0;
  if (starts_control_string(s)) {
    // A control string up to ST: the kitty answer "Gi=31;OK" or an error, or something no query
    // asked for; one cut off by another ESC ends before it.
    const size_t end = control_string_end(s);
    if (end == 0) {
      if (s.size() < kLongestHeldAnswer) return 0;
      const size_t before_esc = s.back() == kEsc ? s.size() - 1 : s.size();
      drop_.begin(control_string_kind(s), before_esc);
      return before_esc;
    }
    // Only a whole string says anything: one cut off is dropped.
    const bool whole = s[end - 1] == '\\' || s[end - 1] == '\x07';
    const std::string_view body(s.data() + 2, end - 2);
    if (whole && s[1] == '_' && body.rfind("Gi=31", 0) == 0 &&
        body.find(";OK") != std::string_view::npos) {
      result_.kitty = true;
    }
    return end;
  }
  if (s[1] == '[') {
    // CSI: parameter bytes, then a final byte.
    size_t i = 2;
    while (i < s.size() && static_cast<unsigned char>(s[i]) >= 0x20 &&
           static_cast<unsigned char>(s[i]) <= 0x3F) {
      ++i;
    }
    if (i == s.size()) {
      if (s.size() < kLongestHeldAnswer) return 0;
      drop_.begin(AnswerDrop::Kind::csi, s.size());
      dropping_attributes_ = s[2] == '?';
      return s.size();
    }
    const char final_byte = s[i];
    const std::string_view params(s.data() + 2, i - 2);
    // Answers begin with '?' or are the window reports 4 and 6; anything else is a key.
    const bool report_t =
        final_byte == 't' && (params.rfind("4;", 0) == 0 || params.rfind("6;", 0) == 0);
    const bool private_answer =
        !params.empty() && params[0] == '?' && (final_byte == 'c' || final_byte == 'S');
    if (!report_t && !private_answer) {
      other_.append(s.substr(0, i + 1));
      return i + 1;
    }
    answer_csi(params, final_byte);
    return i + 1;
  }
  other_ += s[0];
  return 1;
}

void GraphicsReplies::answer_csi(std::string_view params, char final_byte) {
  if (final_byte == 'c') {
    result_.answered = true;
    const std::vector<int> p = numbers(params.substr(1));
    // The first number is the terminal's class, not a feature, so the search for 4 starts at the
    // second: "?62;4;22" lists sixel.
    for (size_t i = 1; i < p.size(); ++i) {
      if (p[i] == 4) result_.sixel = true;
    }
  } else if (final_byte == 'S') {
    // ?ITEM;STATUS;VALUES, when the status is success: 1 colour registers, 2 the largest image.
    const std::vector<int> p = numbers(params.substr(1));
    if (p.size() >= 3 && p[0] == 1 && p[1] == 0) result_.registers = p[2];
    if (p.size() >= 4 && p[0] == 2 && p[1] == 0) {
      result_.sixel_max_width = p[2];
      result_.sixel_max_height = p[3];
    }
  } else {
    const std::vector<int> p = numbers(params);
    if (p.size() < 3) return;
    // Height comes before width in these reports: "6;20;10" means cells 10 pixels wide and 20
    // high.
    if (p[0] == 6) {
      result_.cell_height = p[1];
      result_.cell_width = p[2];
    } else {
      result_.area_height = p[1];
      result_.area_width = p[2];
    }
  }
}

TerminalGraphics probe_graphics(int in_fd, int out_fd, int timeout_ms, std::string& other,
                                std::string_view queries) {
  GraphicsReplies replies;
  if (!write_all(out_fd, queries)) return replies.result();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (!replies.result().answered) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          deadline - std::chrono::steady_clock::now())
                          .count();
    if (left <= 0) break;
    pollfd in{in_fd, POLLIN, 0};
    const int ready = poll(&in, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0 || !(in.revents & POLLIN)) break;
    char buffer[256];
    const ssize_t n = read(in_fd, buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) break;
    replies.feed(std::string_view(buffer, static_cast<size_t>(n)));
  }
  replies.finish();
  other = replies.take_other();
  return replies.result();
}

}  // namespace host
