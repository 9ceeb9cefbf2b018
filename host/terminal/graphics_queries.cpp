/*
 * Asks the terminal about pictures in at most two rounds and merges the answers. The first sends
 * what the request and the known sizes call for; the second, under automatic only, asks a terminal
 * that reported sixel but not kitty for its image limits. Each round ends with the attributes
 * query, whose answer stops the wait.
 */
#include "host/terminal/graphics_queries.h"

#include <unistd.h>

#include <cstdlib>

namespace host {

const char kKittyQuery[] = "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\";  // a 1 x 1 image, checked
const char kSixelQueries[] = "\x1b[?1;1;0S\x1b[?2;4;0S";  // colour registers, largest image
const char kPixelSizeQueries[] = "\x1b[16t\x1b[14t";      // cell size, text area size
const char kAttributesQuery[] = "\x1b[c";

std::string first_graphics_queries(GraphicsRequest request, bool pixels_known, bool multiplexer) {
  const std::string sizes = pixels_known ? "" : kPixelSizeQueries;
  switch (request) {
    case GraphicsRequest::cells:
      return {};
    case GraphicsRequest::kitty:
      // With the sizes known nothing is left to ask, and the empty string makes ask_about_graphics
      // return without touching the terminal.
      return sizes.empty() ? std::string() : sizes + kAttributesQuery;
    case GraphicsRequest::sixel:
      return kSixelQueries + sizes + kAttributesQuery;
    case GraphicsRequest::automatic:
      break;
  }
  return (multiplexer ? std::string() : std::string(kKittyQuery)) + sizes + kAttributesQuery;
}

TerminalGraphics ask_about_graphics(GraphicsRequest request, bool pixels_known,
                                    std::string& typed) {
  const bool multiplexer =
      inside_multiplexer(std::getenv("TMUX"), std::getenv("STY"), std::getenv("TERM"));
  const std::string first = first_graphics_queries(request, pixels_known, multiplexer);
  if (first.empty()) return {};
  const int wait = request == GraphicsRequest::automatic ? kGraphicsProbeMs : kForcedProbeMs;
  std::string others;
  TerminalGraphics answers = probe_graphics(STDIN_FILENO, STDOUT_FILENO, wait, others, first);
  typed += others;
  if (request != GraphicsRequest::automatic || !answers.answered || answers.kitty ||
      !answers.sixel) {
    return answers;
  }
  // A sixel terminal: now its images. It answered at once before, so it will again.
  const std::string second = std::string(kSixelQueries) + kAttributesQuery;
  // probe_graphics leaves its output string alone when the write fails, so without this the first
  // round's keys would be appended twice.
  others.clear();
  const TerminalGraphics sixel =
      probe_graphics(STDIN_FILENO, STDOUT_FILENO, kGraphicsProbeMs, others, second);
  typed += others;
  // Only the sixel fields are taken over: this round did not ask for pixel sizes, and its zeros
  // would erase the first round's.
  if (sixel.registers > 0) answers.registers = sixel.registers;
  if (sixel.sixel_max_width > 0 || sixel.sixel_max_height > 0) {
    answers.sixel_max_width = sixel.sixel_max_width;
    answers.sixel_max_height = sixel.sixel_max_height;
  }
  return answers;
}

}  // namespace host
