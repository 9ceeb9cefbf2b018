// The terminal front end: the machine's screen in the terminal drel runs in, its keyboard from the
// terminal's keys. Whenever the program finds the keyboard buffer empty, the screen is brought up
// to date (if the machine's display changed) and the front end waits a little for input, so that
// a waiting program costs no CPU.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/frontend/run_result.h"
#include "host/terminal/graphics_mode.h"
#include "host/terminal/key_parser.h"
#include "host/terminal/picture_writer.h"
#include "host/terminal/screen_writer.h"
#include "machine/machine.h"

namespace host {

class TerminalFrontend : public machine::HostHooks {
 public:
  TerminalFrontend(ColourMode mode, TerminalOutput output, KeyParser parser);
  // The screen as the window's picture, drawn with `graphics` (sixel or kitty), for a terminal
  // that answered `answers`.
  void show_pictures(Graphics graphics, const TerminalGraphics& answers);
  // Keys typed before the front end ran (while the terminal was asked about pictures and the
  // width of its characters), as typed.
  void feed_keys(std::string_view bytes);
  void idle(machine::Machine& machine) override;
  void set_ambiguous_width(AmbiguousWidth width) { writer_.set_ambiguous_width(width); }
  // Pictures drawn with the marking's shapes (render::FrameOptions).
  void set_marks(bool marks) { marks_ = marks; }
  // True when the run ended from outside (a signal, or the terminal went away).
  bool stopped() const { return stopped_; }

 private:
  void deliver(machine::Machine& machine);
  void check_end(machine::Machine& machine);
  void render(machine::Machine& machine);
  void render_picture(machine::Machine& machine, bool repaint);
  void wait_for_input(int timeout_ms);
  bool read_input(short revents);
  void emit(const std::string& bytes);
  void write_out(const std::string& bytes);

  ScreenWriter writer_;
  std::optional<PictureWriter> picture_;
  TerminalGraphics answers_;
  PixelArea area_;
  KeyParser parser_;
  std::deque<KeyCode> queue_;
  std::vector<KeyCode> parsed_;
  uint64_t shown_version_ = 0;
  bool drawn_ = false;
  bool too_small_ = false;
  int columns_ = 0, rows_ = 0;
  bool hung_up_ = false;
  bool stopped_ = false;
  bool marks_ = false;
};

// Takes the terminal, runs the program on the machine with this front end and hands the
// terminal back, however the run ends. `graphics` says whether the screen is shown as cells or as
// pictures (automatic: as the terminal's answers allow); `marks`: pictures tell the marking by
// shape too (cells do so always, by underline). Stopped by the host after a signal or a hang-up;
// an error (status kExitUsage) when the terminal cannot be taken.
RunResult run_terminal(machine::Machine& machine, const std::function<void()>& entry,
                       const std::vector<std::string>& args,
                       GraphicsRequest graphics = GraphicsRequest::cells, bool marks = false);

}  // namespace host
