/*
 * Finds where a terminal's answer ends, so that its bytes can be told from what follows. The free
 * functions look at a string held whole, while AnswerDrop skips an answer that arrives in pieces,
 * keeping its kind and the count of dropped bytes between calls to feed.
 */
#include "host/terminal/terminal_answer.h"

namespace host {

namespace {

constexpr char kEsc = '\x1b';
constexpr char kBel = '\x07';

bool csi_inner_byte(unsigned char c) {
  return c >= 0x20 && c <= 0x3F;  // parameter and intermediate bytes
}

}  // namespace

bool starts_control_string(std::string_view s) {
  if (s.size() < 2 || s[0] != kEsc) return false;
  const char c = s[1];
  return c == '_' || c == 'P' || c == ']' || c == '^' || c == 'X';
}

AnswerDrop::Kind control_string_kind(std::string_view s) {
  return s.size() >= 2 && s[1] == ']' ? AnswerDrop::Kind::osc : AnswerDrop::Kind::string;
}

// Gives the offset just past the terminator, or 0 while the end has not come. An ESC that does not
// begin ST also ends the string, but is left for the next sequence.
size_t control_string_end(std::string_view s) {
  const bool osc = control_string_kind(s) == AnswerDrop::Kind::osc;
  for (size_t i = 2; i < s.size(); ++i) {
    if (osc && s[i] == kBel) return i + 1;
    if (s[i] != kEsc) continue;
    if (i + 1 == s.size()) return 0;
    return s[i + 1] == '\\' ? i + 2 : i;
  }
  return 0;
}

void AnswerDrop::begin(Kind kind, size_t dropped) {
  kind_ = kind;
  dropped_ = dropped;
  final_byte_ = 0;
}

size_t AnswerDrop::feed(std::string_view bytes) {
  size_t i = 0;
  while (i < bytes.size() && kind_ != Kind::none) {
    // The limit spans all pieces, so an answer that never ends cannot swallow input for good.
    if (dropped_ >= kLongestAnswer) {
      kind_ = Kind::none;
      break;
    }
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (kind_ == Kind::csi) {
      if (!csi_inner_byte(c)) {
        kind_ = Kind::none;
        if (c >= 0x40 && c <= 0x7E) {  // the final byte is the answer's
          final_byte_ = static_cast<char>(c);
          ++i;
        }
        break;
      }
    } else if (kind_ == Kind::osc && c == kBel) {
      kind_ = Kind::none;
      ++i;
      break;
    } else if (c == kEsc) {
      // The ESC is not counted as consumed, so it has to be passed in again together with the byte
      // after it.
      if (i + 1 == bytes.size()) break;  // ST or the start of something else: the next byte says
      kind_ = Kind::none;
      if (bytes[i + 1] == '\\') i += 2;
      break;
    }
    ++i;
    ++dropped_;
  }
  return i;
}

}  // namespace host
