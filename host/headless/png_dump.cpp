/*
 * Renders the snapshot, with marks passed on as a render option, and writes the frame with the
 * write_through setting; the writer's result is returned.
 */
#include "host/headless/png_dump.h"

#include "host/frontend/png_file.h"
#include "render/frame.h"

namespace host {

bool write_dump_png(const machine::DisplaySnapshot& snapshot, const std::string& path, bool marks,
                    std::string& why) {
  render::Frame frame;
  render::render_frame(snapshot, frame, {marks});
  return write_png_file(frame, path, safe_file::Special::write_through, why);
}

}  // namespace host
