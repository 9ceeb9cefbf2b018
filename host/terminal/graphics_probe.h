// What a terminal says about pictures when asked: the kitty graphics query, the sixel colour
// registers and largest sixel image (XTSMGRAPHICS), the cell and text area sizes in pixels
// (XTWINOPS 16 and 14), and last the primary device attributes, which every terminal of the VT
// family answers after the others, so that their answer ends the wait. A terminal that answers
// nothing is given up on after a time-out.
#pragma once

#include <string>
#include <string_view>

#include "host/terminal/terminal_answer.h"

namespace host {

struct TerminalGraphics {
  bool answered = false;                          // the device attributes came
  bool sixel = false;                             // they list sixel graphics (4)
  bool kitty = false;                             // the kitty query was answered OK
  int registers = 0;                              // sixel colour registers, 0 when not said
  int sixel_max_width = 0, sixel_max_height = 0;  // the largest sixel image, 0 when not said
  int cell_width = 0, cell_height = 0;            // pixels of a cell, 0 when not said
  int area_width = 0, area_height = 0;            // pixels of the text area, 0 when not said
};

// The queries, in the order they are sent.
extern const char kGraphicsQueries[];

// Reads the terminal's answers out of the bytes it sends; whatever else comes (keys typed
// meanwhile) is kept for the keyboard. An answer is held back until it ends, at most
// kLongestHeldAnswer bytes; a longer one, a control string (APC, DCS, OSC...) cut off by another
// ESC, and one still unfinished at finish() are dropped, never handed on as keys. A device
// attributes answer too long to hold still ends the wait.
class GraphicsReplies {
 public:
  static constexpr size_t kLongestHeldAnswer = 4096;

  void feed(std::string_view bytes);
  const TerminalGraphics& result() const { return result_; }
  // The bytes that were no answer, in order; an answer still incomplete is not among them.
  std::string take_other();
  // No more answers are awaited: an answer begun is dropped; an ESC alone is a key.
  void finish();

 private:
  // Parses from the start of held_: the bytes used, 0 when more are needed.
  size_t parse_one();
  void answer_csi(std::string_view params, char final_byte);

  TerminalGraphics result_;
  std::string held_;
  std::string other_;
  AnswerDrop drop_;
  bool dropping_attributes_ = false;  // the answer being dropped began as ESC [ ?
};

// Sends the queries (`queries`, ended by the device attributes query) to `out_fd` and reads
// answers from `in_fd` (a terminal in raw mode) until the device attributes come or `timeout_ms`
// have passed. Bytes that were no answer go to `other`.
TerminalGraphics probe_graphics(int in_fd, int out_fd, int timeout_ms, std::string& other,
                                std::string_view queries = kGraphicsQueries);

}  // namespace host
