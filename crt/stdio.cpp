// FILE streams over MS-DOS handles. Each stream has a 512-byte buffer of its own, used either
// for reading (unread bytes between `begin` and `end`) or for writing (pending bytes before
// `end`), never both at once: a stream opened for update switches over by itself.
//
// Text mode, as MS-DOS C libraries do it: CR LF reads as '\n' (a CR not followed by LF stays a
// CR, a lone LF is '\n'), Ctrl-Z (1Ah) ends the input and stays unread, so that ftell and a
// later read stop at it; '\n' writes as CR LF. Positions are byte offsets in the file, in both
// modes, so fseek to (n - 1) * 42 lands at the start of line n of a file of 40-byte lines.
#include "crt/stdio.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "crt/dos_calls.h"
#include "crt/streams.h"

namespace crt {

namespace {

constexpr int kMaxStreams = 20;  // stdin, stdout, stderr and 17 of fopen's
constexpr size_t kBufferSize = 512;
constexpr uint8_t kCtrlZ = 0x1A;
constexpr uint8_t kAccessRead = 0, kAccessWrite = 1, kAccessReadWrite = 2;

enum class Io : uint8_t { none, reading, writing };

}  // namespace

struct FILE {
  bool open;
  bool can_read, can_write, append, text;
  bool console;  // a standard stream: flushed at the end of every call
  bool owned;    // opened by fopen: closed at exit
  bool eof, error;
  Io io;
  uint16_t handle;
  long handle_pos;  // where MS-DOS's file pointer of the handle stands
  size_t begin, end;
  uint8_t buffer[kBufferSize];
};

namespace {

FILE g_streams[kMaxStreams];

void clear(FILE& f) {
  f = FILE{};
}

void setup_standard(FILE& f, uint16_t handle, bool reads) {
  clear(f);
  f.open = true;
  f.can_read = reads;
  f.can_write = !reads;
  f.text = true;
  f.console = true;
  f.handle = handle;
}

// Writes out the pending bytes of a stream that is writing.
bool flush_writes(FILE* f) {
  if (f->io != Io::writing) return true;
  size_t n = f->end;
  f->end = 0;
  f->io = Io::none;
  if (n == 0) return true;
  if (f->append) {
    long size = dos::seek(f->handle, 2, 0);
    if (size < 0) {
      f->error = true;
      return false;
    }
    f->handle_pos = size;
  }
  long put = dos::write(f->handle, f->buffer, n);
  if (put > 0) f->handle_pos += put;
  if (put != static_cast<long>(n)) {
    f->error = true;
    return false;
  }
  return true;
}

// The byte position of the stream as the program sees it.
long position(const FILE* f) {
  if (f->io == Io::reading) return f->handle_pos - static_cast<long>(f->end - f->begin);
  if (f->io == Io::writing) return f->handle_pos + static_cast<long>(f->end);
  return f->handle_pos;
}

// Drops the unread bytes, putting the handle back where the program stands.
bool drop_reads(FILE* f) {
  if (f->io != Io::reading) return true;
  long pos = position(f);
  f->io = Io::none;
  f->begin = f->end = 0;
  if (pos == f->handle_pos) return true;
  long at = dos::seek(f->handle, 0, static_cast<int32_t>(pos));
  if (at < 0) {
    f->error = true;
    return false;
  }
  f->handle_pos = at;
  return true;
}

// The next byte without taking it, or kEof at the end of the file or on an error.
int peek_byte(FILE* f) {
  if (f->io == Io::reading && f->begin < f->end) return f->buffer[f->begin];
  if (!f->can_read) {
    f->error = true;
    return kEof;
  }
  if (f->io == Io::writing && !flush_writes(f)) return kEof;
  f->io = Io::reading;
  f->begin = f->end = 0;
  long got = dos::read(f->handle, f->buffer, kBufferSize);
  if (got < 0) {
    f->error = true;
    return kEof;
  }
  if (got == 0) return kEof;
  f->handle_pos += got;
  f->end = static_cast<size_t>(got);
  return f->buffer[0];
}

// One character as the program reads it (text mode translated).
int get_char(FILE* f) {
  int c = peek_byte(f);
  if (c == kEof || (f->text && c == kCtrlZ)) {
    if (!f->error) f->eof = true;
    return kEof;
  }
  ++f->begin;
  if (f->text && c == '\r' && peek_byte(f) == '\n') {
    ++f->begin;
    return '\n';
  }
  return c;
}

// Copies up to `limit` buffered bytes that read as themselves (no line end, and in text mode no
// CR or Ctrl-Z, which get_char translates) and takes them; the count.
size_t take_plain_run(FILE* f, char* out, size_t limit) {
  if (f->io != Io::reading) return 0;
  const uint8_t* from = f->buffer + f->begin;
  const size_t available = f->end - f->begin;
  const size_t n = available < limit ? available : limit;
  // The bytes that end a run: bit 0 in binary mode, bit 1 in text mode.
  static constexpr auto kStops = [] {
    std::array<uint8_t, 256> stops{};
    stops['\n'] = 3;
    stops['\r'] = 2;
    stops[kCtrlZ] = 2;
    return stops;
  }();
  const uint8_t mask = f->text ? 2 : 1;
  size_t run = 0;
  while (run < n && !(kStops[from[run]] & mask)) ++run;
  std::memcpy(out, from, run);
  f->begin += run;
  return run;
}

bool put_byte(FILE* f, uint8_t b) {
  if (f->io != Io::writing) {
    if (!f->can_write) {
      f->error = true;
      return false;
    }
    if (!drop_reads(f)) return false;
    f->io = Io::writing;
    f->end = 0;
  }
  if (f->end == kBufferSize) {
    if (!flush_writes(f)) return false;
    f->io = Io::writing;
  }
  f->buffer[f->end++] = b;
  return true;
}

bool put_char(FILE* f, uint8_t c) {
  if (f->text && c == '\n' && !put_byte(f, '\r')) return false;
  return put_byte(f, c);
}

// Parses an fopen mode: r, w or a, then '+', 'b' and 't' in any order.
bool parse_mode(const char* mode, FILE& f, char& kind) {
  kind = mode[0];
  if (kind != 'r' && kind != 'w' && kind != 'a') return false;
  bool plus = false, binary = false, text = false;
  for (const char* p = mode + 1; *p; ++p) {
    if (*p == '+' && !plus) {
      plus = true;
    } else if (*p == 'b' && !binary && !text) {
      binary = true;
    } else if (*p == 't' && !binary && !text) {
      text = true;
    } else {
      return false;
    }
  }
  f.can_read = kind == 'r' || plus;
  f.can_write = kind != 'r' || plus;
  f.append = kind == 'a';
  f.text = !binary;
  return true;
}

}  // namespace

FILE* const stdin = &g_streams[0];
FILE* const stdout = &g_streams[1];
FILE* const stderr = &g_streams[2];

namespace streams {

void reset() {
  for (FILE& f : g_streams) clear(f);
  setup_standard(g_streams[0], 0, true);
  setup_standard(g_streams[1], 1, false);
  setup_standard(g_streams[2], 2, false);
}

void close_all() {
  for (FILE& f : g_streams) {
    if (!f.open) continue;
    if (f.owned) {
      fclose(&f);
    } else {
      flush_writes(&f);
    }
  }
}

bool valid(FILE* stream) {
  for (FILE& f : g_streams) {
    if (&f == stream) return f.open;
  }
  return false;
}

bool put(FILE* stream, const char* data, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    if (!put_char(stream, static_cast<uint8_t>(data[i]))) return false;
  }
  return true;
}

bool call_done(FILE* stream) {
  return !stream->console || flush_writes(stream);
}

}  // namespace streams

FILE* fopen(const char* path, const char* mode) {
  if (path == nullptr || mode == nullptr) return nullptr;
  FILE* f = nullptr;
  for (FILE& slot : g_streams) {
    if (!slot.open) {
      f = &slot;
      break;
    }
  }
  if (f == nullptr) return nullptr;  // every stream is in use
  FILE s{};
  char kind = 0;
  if (!parse_mode(mode, s, kind)) return nullptr;
  uint8_t access = s.can_read && s.can_write ? kAccessReadWrite
                   : s.can_read              ? kAccessRead
                                             : kAccessWrite;
  bool opened = false;
  if (kind == 'w') {
    opened = dos::create(path, s.handle);
  } else {
    opened = dos::open(path, access, s.handle);
    // "a" makes the file when there is none.
    if (!opened && kind == 'a' && dos::last_error() == machine::kFileNotFound)
      opened = dos::create(path, s.handle);
  }
  if (!opened) return nullptr;
  if (s.append) {
    long size = dos::seek(s.handle, 2, 0);
    if (size < 0) {
      dos::close(s.handle);
      return nullptr;
    }
    s.handle_pos = size;
  }
  s.open = true;
  s.owned = true;
  *f = s;
  return f;
}

int fclose(FILE* stream) {
  if (!streams::valid(stream)) return kEof;
  bool ok = flush_writes(stream);
  ok = dos::close(stream->handle) && ok;
  clear(*stream);
  return ok ? 0 : kEof;
}

int fflush(FILE* stream) {
  if (stream == nullptr) {
    bool ok = true;
    for (FILE& f : g_streams) {
      if (f.open && !flush_writes(&f)) ok = false;
    }
    return ok ? 0 : kEof;
  }
  if (!streams::valid(stream)) return kEof;
  bool ok = stream->io == Io::writing ? flush_writes(stream) : drop_reads(stream);
  return ok ? 0 : kEof;
}

char* fgets(char* buffer, int size, FILE* stream) {
  if (buffer == nullptr || size <= 0 || !streams::valid(stream)) return nullptr;
  int n = 0;
  while (n < size - 1) {
    n += static_cast<int>(take_plain_run(stream, buffer + n, static_cast<size_t>(size - 1 - n)));
    if (n == size - 1) break;
    int c = get_char(stream);
    if (c == kEof) break;
    buffer[n++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  buffer[n] = '\0';
  if (stream->error || (n == 0 && size > 1)) return nullptr;
  return buffer;
}

int fgetc(FILE* stream) {
  if (!streams::valid(stream)) return kEof;
  return get_char(stream);
}

int fputc(int c, FILE* stream) {
  if (!streams::valid(stream)) return kEof;
  auto b = static_cast<uint8_t>(c);
  bool ok = put_char(stream, b);
  ok = streams::call_done(stream) && ok;
  return ok ? b : kEof;
}

int fputs(const char* text, FILE* stream) {
  if (text == nullptr || !streams::valid(stream)) return kEof;
  bool ok = streams::put(stream, text, std::strlen(text));
  ok = streams::call_done(stream) && ok;
  return ok ? 0 : kEof;
}

int puts(const char* text) {
  if (text == nullptr) return kEof;
  bool ok = streams::put(stdout, text, std::strlen(text)) && put_char(stdout, '\n');
  ok = streams::call_done(stdout) && ok;
  return ok ? 0 : kEof;
}

size_t fread(void* buffer, size_t size, size_t count, FILE* stream) {
  if (buffer == nullptr || size == 0 || count == 0 || !streams::valid(stream)) return 0;
  if (count > SIZE_MAX / size) return 0;
  auto* out = static_cast<uint8_t*>(buffer);
  size_t total = size * count;
  size_t n = 0;
  while (n < total) {
    if (!stream->text && stream->io == Io::reading && stream->begin < stream->end) {
      // Binary mode: whole runs out of the buffer.
      size_t run = stream->end - stream->begin;
      if (run > total - n) run = total - n;
      std::memcpy(out + n, stream->buffer + stream->begin, run);
      stream->begin += run;
      n += run;
      continue;
    }
    int c = get_char(stream);
    if (c == kEof) break;
    out[n++] = static_cast<uint8_t>(c);
  }
  return n / size;
}

size_t fwrite(const void* buffer, size_t size, size_t count, FILE* stream) {
  if (buffer == nullptr || size == 0 || count == 0 || !streams::valid(stream)) return 0;
  if (count > SIZE_MAX / size) return 0;
  const auto* in = static_cast<const uint8_t*>(buffer);
  size_t total = size * count;
  size_t n = 0;
  while (n < total && put_char(stream, in[n])) ++n;
  // A console stream writes at once; when that fails, none of the items is known to be out.
  if (!streams::call_done(stream)) return 0;
  return n / size;
}

int fseek(FILE* stream, long offset, int whence) {
  if (!streams::valid(stream)) return -1;
  long here = position(stream);
  long target = 0;
  switch (whence) {
    case kSeekSet:
      target = offset;
      break;
    case kSeekCur:
      target = here + offset;
      break;
    case kSeekEnd: {
      if (!flush_writes(stream) || !drop_reads(stream)) return -1;
      long size = dos::seek(stream->handle, 2, 0);
      if (size < 0) return -1;
      stream->handle_pos = size;
      target = size + offset;
      if (target < 0 || target > INT32_MAX) {
        // Stay where the stream stood.
        long back = dos::seek(stream->handle, 0, static_cast<int32_t>(here));
        if (back >= 0) stream->handle_pos = back;
        return -1;
      }
      break;
    }
    default:
      return -1;
  }
  if (target < 0 || target > INT32_MAX) return -1;
  if (!flush_writes(stream)) return -1;
  stream->io = Io::none;
  stream->begin = stream->end = 0;
  long at = dos::seek(stream->handle, 0, static_cast<int32_t>(target));
  if (at < 0) {
    stream->error = true;
    return -1;
  }
  stream->handle_pos = at;
  stream->eof = false;
  return 0;
}

long ftell(FILE* stream) {
  if (!streams::valid(stream)) return -1;
  if (stream->append && stream->io == Io::writing) {
    // Appended bytes go to the end of the file, wherever the handle stood.
    if (!flush_writes(stream)) return -1;
  }
  return position(stream);
}

int feof(FILE* stream) {
  return streams::valid(stream) && stream->eof ? 1 : 0;
}

int ferror(FILE* stream) {
  return streams::valid(stream) && stream->error ? 1 : 0;
}

}  // namespace crt
