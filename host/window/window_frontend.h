// The window front end: the machine's 640 x 400 picture in an SDL window at an integer scale,
// the host keyboard typed into the BIOS key buffer, the buzzer on the speaker. All of it
// happens in idle(), when the program finds the key buffer empty: the frame is drawn again when
// the display changed, and the front end sleeps until the next event (a key, the window, a
// stop signal), waking early only to keep a sounding tone fed or to take the title's note
// away, so a waiting program costs no CPU.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/frontend/key_table.h"
#include "host/window/audio.h"
#include "host/window/tone.h"
#include "machine/display_state.h"
#include "machine/machine.h"
#include "render/frame.h"

namespace host {

// How the picture fills the window.
struct WindowView {
  // The PC-9801 monitor's 4:3 (pixels 1.2 times as tall as wide) instead of square pixels.
  bool monitor_shape = false;
  // Any window size filled with the picture's shape, scaled sharp bilinear, instead of the
  // largest whole scale letterboxed. The monitor's shape is always scaled so.
  bool smooth = false;
  // The marking told by shape as well as colour (render::FrameOptions).
  bool marks = false;
};

class WindowFrontend : public machine::HostHooks {
 public:
  // How long one idle() waits for an event while a tone sounds (milliseconds).
  static constexpr int kWaitMs = 25;
  // The longest wait otherwise: events wake it, and this only bounds what a wake-up that never
  // came (a display that dropped one) would cost.
  static constexpr int kLongestWaitMs = 1000;
  // Keys typed while the BIOS buffer is full wait here, up to this many.
  static constexpr size_t kMaxPendingKeys = 256;

  // `readback_path`: after each frame, the window's pixels as read back are written there as a
  // PNG (the test hook DREL_WINDOW_READBACK).
  WindowFrontend(int scale, std::optional<std::string> readback_path, WindowView view = {});
  ~WindowFrontend() override;
  WindowFrontend(const WindowFrontend&) = delete;
  WindowFrontend& operator=(const WindowFrontend&) = delete;

  // Creates the window (SDL's video must be initialised); false with *error when it cannot.
  bool open(std::string* error);

  void idle(machine::Machine& machine) override;
  void buzzer(bool on, uint64_t emulated_ns) override;

  // True when the run ended because the window was closed or a signal came.
  bool stopped() const { return stopped_; }
  // Set when the read-back picture could not be written.
  const std::string& error() const { return error_; }

 private:
  void handle(const SDL_Event& event, machine::Machine& machine);
  void type(KeyCode key);
  void feed(machine::Machine& machine);
  void present(machine::Machine& machine);
  // Draws the picture sharp bilinear into the rectangle that fits the window; false when the
  // renderer cannot.
  bool draw_smooth();
  bool whole_scale() const { return !view_.monitor_shape && !view_.smooth; }
  void read_back();
  void take_screenshot();
  void set_title(const std::string& note);
  void keep_buzzer_sounding();
  // How long idle() may wait for an event (milliseconds).
  int wait_timeout_ms() const;

  int scale_;
  std::optional<std::string> readback_path_;
  WindowView view_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  SDL_Texture* prescaled_ = nullptr;  // the picture enlarged by whole factors, for draw_smooth
  int prescaled_width_ = 0, prescaled_height_ = 0;
  SDL_Rect picture_rect_{};  // where draw_smooth put the picture
  std::unique_ptr<machine::DisplaySnapshot> snapshot_;
  render::Frame frame_;
  std::optional<uint64_t> shown_version_;
  bool redraw_ = true;
  std::deque<KeyCode> pending_;
  bool close_requested_ = false;
  uint64_t title_note_until_ = 0;  // SDL ticks; 0 while the plain title shows
  std::unique_ptr<WindowAudio> audio_;
  BuzzerTone tone_;
  std::vector<int16_t> samples_;
  bool stopped_ = false;
  std::string error_;
};

}  // namespace host
