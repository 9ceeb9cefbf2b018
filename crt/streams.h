// What the rest of the runtime needs of the streams: start-up and exit, and the byte output
// that the formatter writes through. Internal to crt/.
#pragma once

#include <cstddef>

#include "crt/stdio.h"

namespace crt::streams {

// Every stream closed without a word to MS-DOS (the handles belong to an earlier run), then
// stdin, stdout and stderr on handles 0, 1 and 2 in text mode.
void reset();
// Flushes every stream and closes the ones that fopen opened (exit).
void close_all();
// Writes n bytes as fputc does, '\n' as CR LF in text mode. False on a write error.
bool put(FILE* stream, const char* data, size_t n);
// The end of one library call on the stream: the console streams are flushed, so that what the
// program wrote stands on the screen before it goes on (to wait for a key, say). False when
// that write failed.
bool call_done(FILE* stream);
// The stream is one of ours and open.
bool valid(FILE* stream);

}  // namespace crt::streams
