// What drel does first, before it opens any file: descriptors 0, 1 and 2 that are closed are
// opened on /dev/null, so that no file drel opens can take their place (and receive its messages);
// and SIGXFSZ is ignored, so that a write past the file size limit fails and is reported like any
// other failed write instead of killing drel with a temporary file left behind.
#pragma once

namespace host {

// False when a closed standard descriptor could not be opened on /dev/null.
bool setup_process();

}  // namespace host
