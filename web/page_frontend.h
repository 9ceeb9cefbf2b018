// The page's front end: the machine's 640 x 400 picture on the page's canvas, its text layer
// handed to the page as cells (for the page's text mirror and its taps on the drill's screen),
// the keys the page collected typed into the BIOS key buffer, the buzzer's tones handed to the
// page's Web Audio.
// As in the window, all of it happens in idle(), when the program finds the key buffer empty;
// there the program's stack is suspended (Asyncify) until a key comes or a short time passes, so
// the browser's main thread stays free and a waiting program costs nearly nothing.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/frontend/key_table.h"
#include "machine/display_state.h"
#include "machine/machine.h"
#include "render/frame.h"

namespace web {

// A key as the page names it: "name:f1" (host/key_table.h's names), "char:q" (a printable ASCII
// character as typed), "ctrl:c" (CTRL with a letter); nothing for anything else.
std::optional<host::KeyCode> key_for_token(std::string_view token);

class PageFrontend : public machine::HostHooks {
 public:
  // The first wait after something happened, and the longest a quiet program waits (ms).
  static constexpr int kShortWaitMs = 25;
  static constexpr int kLongWaitMs = 1000;
  // Keys typed while the BIOS buffer is full wait here, up to this many.
  static constexpr size_t kMaxPendingKeys = 256;

  PageFrontend();
  void idle(machine::Machine& machine) override;
  void buzzer(bool on, uint64_t emulated_ns) override;

  // The picture tells the marking by shape as well as colour (--marks, the page's ?marks).
  void set_marks(bool marks) { marks_ = marks; }
  // Draws what is shown now, if it changed since the last time: the rows that changed, and the
  // text cells when they changed.
  void present(machine::Machine& machine);

 private:
  void send_text();

  void take_keys();
  void feed(machine::Machine& machine);

  bool marks_ = false;
  std::unique_ptr<machine::DisplaySnapshot> snapshot_;
  render::Frame frame_;
  std::vector<uint8_t> rgba_;       // the canvas's pixels
  std::vector<uint8_t> shown_rgb_;  // the frame they show
  // The text layer as last handed to the page: per cell the character it begins (Unicode; 0 for
  // the right half of a two-cell character, or while the text display is off) and its attribute.
  std::vector<uint32_t> text_chars_;
  std::vector<uint8_t> text_attrs_;
  bool text_sent_ = false;
  bool drawn_ = false;
  std::optional<uint64_t> shown_version_;
  std::deque<host::KeyCode> pending_;
  int wait_ms_ = kShortWaitMs;
};

}  // namespace web
