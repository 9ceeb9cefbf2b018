#include "host/terminal/terminal_frontend.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>

#include "base/exit_status.h"
#include "host/frontend/messages.h"
#include "host/terminal/graphics_start.h"
#include "host/terminal/picture_fit.h"
#include "host/terminal/pixel_area.h"
#include "host/terminal/terminal_output.h"
#include "host/terminal/terminal_session.h"
#include "host/terminal/terminfo_keys.h"
#include "host/terminal/width_probe.h"
#include "render/frame.h"
#include "render/terminal_cells.h"

namespace host {

namespace {

constexpr int kWaitMs = 50;      // one wait for input while the program idles
constexpr int kEscapeMs = 25;    // how long an ESC waits for the rest of a sequence
constexpr int kProbeMs = 200;    // how long the terminal has to tell where its cursor stands
constexpr int kBiosBuffer = 16;  // keys the keyboard BIOS holds
constexpr int kNeedColumns = machine::kTextColumns;
constexpr int kNeedRows = machine::kTextRows;

// 80 x 24 shows the screen while its last row holds no text (the drill's sheet), 80 x 25 always.
std::string too_small_message(int columns, int rows) {
  if (columns >= kNeedColumns && rows == kNeedRows - 1) {
    return format_message(
        tr("drel needs 80 x 25 while the screen's last row holds text; this terminal is %d x %d"),
        columns, rows);
  }
  return format_message(tr("drel needs 80 x 24 or more; this terminal is %d x %d"), columns, rows);
}

std::string too_few_pixels_message(int width, int height) {
  return format_message(tr("drel needs %d x %d pixels; this terminal has %d x %d"), kLegibleWidth,
                        kLegibleHeight, width, height);
}

// Idle for as long as it lives, also when the run ends by an exception (Machine::stop).
struct IdleScope {
  IdleScope() { TerminalSession::set_idle(true); }
  ~IdleScope() { TerminalSession::set_idle(false); }
};

}  // namespace

TerminalFrontend::TerminalFrontend(ColourMode mode, TerminalOutput output, KeyParser parser)
    : writer_(mode, std::move(output)), parser_(std::move(parser)) {}

void TerminalFrontend::show_pictures(Graphics graphics, const TerminalGraphics& answers) {
  answers_ = answers;
  if (graphics == Graphics::cells) {
    picture_.reset();
  } else {
    picture_.emplace(graphics, answers);
  }
}

void TerminalFrontend::feed_keys(std::string_view bytes) {
  parsed_.clear();
  parser_.feed(bytes, parsed_);
  queue_.insert(queue_.end(), parsed_.begin(), parsed_.end());
}

void TerminalFrontend::idle(machine::Machine& machine) {
  IdleScope idle;
  check_end(machine);
  deliver(machine);
  // Keys handed over are read first; the screen is brought up to date when they are done.
  if (machine.keys_waiting() > 0) return;
  render(machine);
  wait_for_input(kWaitMs);
  check_end(machine);
  deliver(machine);
}

void TerminalFrontend::deliver(machine::Machine& machine) {
  while (!queue_.empty() && machine.keys_waiting() < kBiosBuffer) {
    if (!machine.push_key(queue_.front())) break;
    queue_.pop_front();
  }
}

void TerminalFrontend::check_end(machine::Machine& machine) {
  const int sig = TerminalSession::end_signal();
  if (sig != 0) {
    stopped_ = true;
    machine.stop(exit_status_for_signal(sig));
  }
  if (hung_up_) {
    stopped_ = true;
    machine.stop(exit_status_for_signal(SIGHUP));
  }
}

void TerminalFrontend::emit(const std::string& bytes) {
  static constexpr std::string_view kBeginUpdate = "\x1b[?2026h";
  const bool update = std::string_view(bytes).substr(0, kBeginUpdate.size()) == kBeginUpdate;
  if (update) TerminalSession::set_update_open(true);
  write_out(bytes);
  if (update) TerminalSession::set_update_open(false);
}

void TerminalFrontend::write_out(const std::string& bytes) {
  const char* data = bytes.data();
  size_t n = bytes.size();
  while (n > 0) {
    const ssize_t w = write(STDOUT_FILENO, data, n);
    if (w < 0 && (errno == EINTR || errno == EAGAIN)) {
      if (errno == EAGAIN) {
        pollfd out{STDOUT_FILENO, POLLOUT, 0};
        poll(&out, 1, 100);
      }
      continue;
    }
    if (w <= 0) return;  // the terminal is gone; the hang-up ends the run
    data += w;
    n -= static_cast<size_t>(w);
  }
}

void TerminalFrontend::render(machine::Machine& machine) {
  bool repaint = TerminalSession::take_repaint() || !drawn_;
  if (repaint) {
    TerminalSession::size(columns_, rows_);
    writer_.invalidate();
  }
  if (picture_) {
    // A picture needs pixels, whatever the cells: a legible one in the text area. An unknown
    // size (0 x 0) is taken to be large enough.
    if (repaint) {
      area_ = current_pixel_area(STDOUT_FILENO, answers_);
      if (!area_.known()) {
        area_ = assumed_pixel_area(columns_ > 0 ? columns_ : kNeedColumns,
                                   rows_ > 0 ? rows_ : kNeedRows);
      }
      picture_->invalidate();
    }
    const bool small = !legible(picture_->fit_for(area_));
    if (small) {
      if (!too_small_ || repaint) {
        emit(picture_->clear());
        emit(writer_.message(too_few_pixels_message(area_.width, area_.height), columns_));
      }
      too_small_ = true;
      drawn_ = true;
      return;
    }
    if (too_small_) {
      too_small_ = false;
      repaint = true;
    }
    render_picture(machine, repaint);
    return;
  }
  if (!repaint && drawn_ && machine.display_version() == shown_version_) return;
  shown_version_ = machine.display_version();
  auto snapshot = std::make_unique<machine::DisplaySnapshot>();
  machine.snapshot(*snapshot);
  auto screen = std::make_unique<render::TerminalScreen>();
  render::terminal_cells(*snapshot, *screen);
  // An unknown size (0 x 0) is taken to be large enough. One row short, the screen shows as
  // long as its last row holds no text: only the bottom edge of the graphics plane is lost.
  const bool known = columns_ > 0 && rows_ > 0;
  const int rows = known && rows_ < kNeedRows ? rows_ : kNeedRows;
  const bool small = known && (columns_ < kNeedColumns || rows < kNeedRows - 1 ||
                               (rows < kNeedRows && screen->last_text_row >= rows));
  if (small) {
    if (!too_small_ || repaint) {
      emit(writer_.message(too_small_message(columns_, rows_), columns_));
    }
    too_small_ = true;
    drawn_ = true;
    return;
  }
  too_small_ = false;
  emit(writer_.update(*screen, rows));
  drawn_ = true;
}

void TerminalFrontend::render_picture(machine::Machine& machine, bool repaint) {
  if (!repaint && drawn_ && machine.display_version() == shown_version_) return;
  shown_version_ = machine.display_version();
  auto snapshot = std::make_unique<machine::DisplaySnapshot>();
  machine.snapshot(*snapshot);
  auto frame = std::make_unique<render::Frame>();
  render::render_frame(*snapshot, *frame, {marks_});
  emit(picture_->update(*frame, area_));
  drawn_ = true;
}

bool TerminalFrontend::read_input(short revents) {
  char buffer[512];
  const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
  if (n <= 0) {
    // Nothing to read on a terminal that reported a hang-up, or a read error: it is gone.
    if ((n == 0 && (revents & POLLHUP)) || (n < 0 && errno != EINTR && errno != EAGAIN)) {
      hung_up_ = true;
    }
    return false;
  }
  parsed_.clear();
  parser_.feed(std::string_view(buffer, static_cast<size_t>(n)), parsed_);
  queue_.insert(queue_.end(), parsed_.begin(), parsed_.end());
  return true;
}

void TerminalFrontend::wait_for_input(int timeout_ms) {
  pollfd in{STDIN_FILENO, POLLIN, 0};
  if (poll(&in, 1, timeout_ms) <= 0) return;  // nothing, or a signal: the caller sees to it
  if (in.revents & POLLNVAL) {
    hung_up_ = true;
    return;
  }
  if (!read_input(in.revents)) return;
  // The rest of an escape sequence comes at once; an ESC alone is the ESC key.
  while (parser_.waiting()) {
    pollfd more{STDIN_FILENO, POLLIN, 0};
    if (poll(&more, 1, parser_.wait_ms(kEscapeMs)) > 0) {
      if (!read_input(more.revents)) break;
    } else {
      parsed_.clear();
      parser_.timeout(parsed_);
      queue_.insert(queue_.end(), parsed_.begin(), parsed_.end());
    }
  }
}

RunResult run_terminal(machine::Machine& machine, const std::function<void()>& entry,
                       const std::vector<std::string>& args, GraphicsRequest graphics, bool marks) {
  RunResult run;
  // What the terminal is, before it is taken: one that cannot place its cursor is refused.
  KeyParser parser;
  TerminalOutput output;
  int colors = 0;
  if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) {
    colors = load_terminfo(parser);
    if (!read_terminal_output(colors != kUnknownTerminal, output, run.error)) {
      run.status = kExitUsage;
      return run;
    }
  }
  TerminalSession session;
  if (!session.begin(output.enter, output.leave, run.error)) {
    run.status = kExitUsage;
    return run;
  }
  const char* colorterm = std::getenv("COLORTERM");
  const char* term = std::getenv("TERM");
  const ColourMode mode = colour_mode_for(colorterm ? colorterm : "", term ? term : "", colors,
                                          std::getenv("NO_COLOR") != nullptr);
  TerminalFrontend frontend(mode, std::move(output), std::move(parser));
  frontend.set_marks(marks);
  // The width probe first, then the graphics probe: the terminal answers in order, so cursor
  // reports too late for the first are among what the second read before its answers ended.
  // Pictures asked for by name have no use for the width of characters: not asked, so that the
  // first picture comes at once.
  std::string typed;
  const bool pictures = graphics == GraphicsRequest::sixel || graphics == GraphicsRequest::kitty;
  const AmbiguousWidth width =
      pictures ? AmbiguousWidth::unknown : probe_ambiguous_width(kProbeMs, typed);
  std::string typed_later;
  std::string note;
  start_graphics(frontend, graphics, typed_later, note);
  frontend.set_ambiguous_width(width_with_late_reports(width, typed_later, typed));
  frontend.feed_keys(typed);
  machine.set_host(&frontend);
  run.status = machine.run(entry, args);
  machine.set_host(nullptr);
  session.end();
  run.stopped_by_host = frontend.stopped();
  if (run.error.empty()) run.error = note;
  return run;
}

}  // namespace host
