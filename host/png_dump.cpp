/*
 * Draws the snapshot into a local frame and returns the PNG writer's result, with why passed on by
 * address.
 */
#include "host/png_dump.h"

#include "render/frame.h"
#include "render/png.h"

namespace host {

bool write_dump_png(const machine::DisplaySnapshot& snapshot, const std::string& path,
                    std::string& why) {
  render::Frame frame;
  render::render_frame(snapshot, frame);
  return render::write_png(frame, path, &why);
}

}  // namespace host
