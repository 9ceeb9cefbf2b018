// What a terminal sends that is an answer and never a key: control strings (APC, DCS, OSC, PM,
// SOS: ESC _ / P / ] / ^ / X up to ST, or BEL after OSC), and the part of an answer that is
// dropped after it grew too long to hold or was cut off. The key parser and the graphics probe
// both drop answers by these rules, so that a broken or late answer never becomes keys.
#pragma once

#include <cstddef>
#include <string_view>

namespace host {

// No answer is dropped beyond this many bytes: past them, what follows is read as keys again
// (so that a terminal that never ends a string cannot swallow every key for ever).
inline constexpr size_t kLongestAnswer = 1024 * 1024;

// How long the rest of an answer that has begun may take to come, in milliseconds: after that
// the part that came is dropped.
inline constexpr int kAnswerRestMs = 100;

// True when `s` (which begins with ESC) begins a control string: ESC _, ESC P, ESC ], ESC ^ or
// ESC X.
bool starts_control_string(std::string_view s);

// Where the control string at the front of `s` ends: the bytes it takes, ST or BEL included;
// one cut off by another ESC ends before it. 0 when its end has not come yet.
size_t control_string_end(std::string_view s);

// Drops an answer that is too long to hold, as its bytes come, without holding any of them.
class AnswerDrop {
 public:
  enum class Kind { none, csi, string, osc };

  // The answer's first bytes were dropped already; the rest of it comes.
  void begin(Kind kind, size_t dropped);
  bool active() const { return kind_ != Kind::none; }
  // Drops what is the answer's at the front of `bytes`: the bytes used. The answer ends with its
  // last byte (and the drop is no longer active), before a byte that cannot be in it, or after
  // kLongestAnswer bytes. 0 while active means the one byte there (an ESC) needs the byte after
  // it to tell.
  size_t feed(std::string_view bytes);
  // No more bytes came in time: what was dropped stays dropped.
  void stop() { kind_ = Kind::none; }
  // The final byte of the last CSI dropped to its end, or 0.
  char final_byte() const { return final_byte_; }

 private:
  Kind kind_ = Kind::none;
  size_t dropped_ = 0;
  char final_byte_ = 0;
};

// The kind of the control string `s` begins with (string or osc).
AnswerDrop::Kind control_string_kind(std::string_view s);

}  // namespace host
