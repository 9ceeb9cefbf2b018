/*
 * Connects the emulated machine to the web page through the drel_page_ functions. Each idle()
 * moves the page's keys into pending_ and on into the machine, shows what changed, and waits only
 * if no key is left to handle. present() takes one snapshot that serves both the picture and the
 * text cells, and compares each with the copy last sent, so unchanged content is not sent again.
 */
#include "web/page_frontend.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "render/text_cells.h"
#include "web/page_host.h"

namespace web {

// Splits at the first colon only, so "char::" gives kind "char" and value ":", and a typed colon
// still works. Except for "name", the value must be exactly one byte.
std::optional<host::KeyCode> key_for_token(std::string_view token) {
  const size_t colon = token.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const std::string_view kind = token.substr(0, colon);
  const std::string_view value = token.substr(colon + 1);
  if (kind == "name") return host::key_for_name(value);
  if (value.size() != 1) return std::nullopt;
  if (kind == "char") return host::key_for_char(value[0]);
  if (kind == "ctrl") return host::key_for_ctrl_letter(value[0]);
  return std::nullopt;
}

PageFrontend::PageFrontend()
    : snapshot_(std::make_unique<machine::DisplaySnapshot>()),
      rgba_(static_cast<size_t>(render::kFrameWidth) * render::kFrameHeight * 4),
      shown_rgb_(static_cast<size_t>(render::kFrameWidth) * render::kFrameHeight * 3),
      text_chars_(static_cast<size_t>(machine::kTextColumns) * machine::kTextRows),
      text_attrs_(static_cast<size_t>(machine::kTextColumns) * machine::kTextRows) {}

void PageFrontend::idle(machine::Machine& machine) {
  take_keys();
  feed(machine);
  // Read before present(), which sets shown_version_ to the current version and would hide the
  // change. Before the first frame shown_version_ is empty, which counts as changed.
  const bool changed = shown_version_ != machine.display_version();
  present(machine);
  // With a key already there for the program, waiting would only delay it.
  if (machine.keys_waiting() != 0 || !pending_.empty()) return;
  // A program that keeps waiting while nothing changes waits longer each time, so an idle page
  // wakes up only a few times a second; a key ends any wait at once.
  wait_ms_ = changed ? kShortWaitMs : std::min(wait_ms_ * 2, kLongWaitMs);
  // After a change the waits run 25, 50, 100, 200, 400, 800 and then 1000 ms, where doubling to
  // 1600 is capped.
  drel_page_wait(wait_ms_);
  take_keys();
  if (!pending_.empty()) wait_ms_ = kShortWaitMs;
  feed(machine);
}

void PageFrontend::buzzer(bool on, uint64_t emulated_ns) {
  // Nanoseconds to milliseconds: 1,500,000 becomes 1.5.
  drel_page_buzzer(on ? 1 : 0, static_cast<double>(emulated_ns) / 1e6);
}

void PageFrontend::present(machine::Machine& machine) {
  if (shown_version_ == machine.display_version()) return;
  machine.snapshot(*snapshot_);
  render::render_frame(*snapshot_, frame_, {marks_});
  shown_version_ = machine.display_version();
  // Only the rows that changed since the last frame are converted and drawn again.
  constexpr size_t kRowBytes = static_cast<size_t>(render::kFrameWidth) * 3;
  int top = -1, bottom = -1;
  for (int y = 0; y < render::kFrameHeight; ++y) {
    const uint8_t* in = &frame_.rgb[y * kRowBytes];
    uint8_t* shown = &shown_rgb_[y * kRowBytes];
    // Until the first frame is drawn each row is converted regardless: shown_rgb_ starts as zeros,
    // so black rows would match and their pixels would keep alpha 0.
    if (drawn_ && std::memcmp(in, shown, kRowBytes) == 0) continue;
    std::memcpy(shown, in, kRowBytes);
    uint8_t* out = &rgba_[static_cast<size_t>(y) * render::kFrameWidth * 4];
    for (int x = 0; x < render::kFrameWidth; ++x, in += 3, out += 4) {
      out[0] = in[0];
      out[1] = in[1];
      out[2] = in[2];
      out[3] = 0xFF;
    }
    if (top < 0) top = y;
    bottom = y;
  }
  drawn_ = true;
  if (top >= 0) {
    // One band covers everything from the first to the last changed row: if rows 10 and 20
    // changed, top is 10 and 11 rows are sent. Unchanged rows between them still hold valid pixels
    // in rgba_.
    drel_page_present(rgba_.data(), render::kFrameWidth, render::kFrameHeight, top,
                      bottom - top + 1);
  }
  // After the picture: the canvas is drawn first, the text mirror follows.
  send_text();
}

void PageFrontend::send_text() {
  // The first call sends the cells even if all are zero, as the stored copy then says nothing
  // about what the page has.
  bool changed = !text_sent_;
  for (int row = 0; row < machine::kTextRows; ++row) {
    const render::TextRow cells = render::decode_text_row(*snapshot_, row);
    for (int col = 0; col < machine::kTextColumns; ++col) {
      const render::TextCell& cell = cells[static_cast<size_t>(col)];
      const size_t i = static_cast<size_t>(row) * machine::kTextColumns + col;
      // Rows past the snapshot's row count are sent as empty cells, so text from a taller screen
      // does not linger.
      const bool shown = snapshot_->text_display && row < snapshot_->rows;
      const uint32_t ch =
          !shown || cell.kind == render::CellKind::kKanjiRight ? 0 : static_cast<uint32_t>(cell.ch);
      const uint8_t attr = shown ? cell.attr : 0;
      changed = changed || text_chars_[i] != ch || text_attrs_[i] != attr;
      text_chars_[i] = ch;
      text_attrs_[i] = attr;
    }
  }
  text_sent_ = true;
  if (changed) {
    drel_page_text(text_chars_.data(), text_attrs_.data(), machine::kTextColumns,
                   machine::kTextRows);
  }
}

void PageFrontend::take_keys() {
  char token[32];
  while (drel_page_take_key(token, sizeof token) >= 0) {
    if (std::optional<host::KeyCode> key = key_for_token(token)) {
      // Keys beyond the limit, like unknown tokens, are still taken from the page but dropped.
      if (pending_.size() < kMaxPendingKeys) pending_.push_back(*key);
    }
  }
}

void PageFrontend::feed(machine::Machine& machine) {
  // A key the full buffer refuses stays first in the queue for the next time.
  while (!pending_.empty() && machine.push_key(pending_.front())) pending_.pop_front();
}

}  // namespace web
