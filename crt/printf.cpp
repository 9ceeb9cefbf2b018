// The printf family over one formatter of our own. Conversions: d i u x X o c s % p, flags
// - + blank 0 #, width and precision (also *), length modifiers hh h l ll z j t. An unknown
// conversion is written as it stands. Bytes of the format and of %s pass through unchanged, so
// Shift-JIS text comes out as it went in. Values are taken as the host's types (int for %d); the
// program's 16-bit values arrive promoted to int and print as the real machine prints them.
#include <cstdint>
#include <cstring>

#include "crt/stdio.h"
#include "crt/streams.h"

namespace crt {

namespace {

// Where formatted text goes: a bounded buffer (which always ends with a NUL when it has room
// for one) or a stream. `count` is the length of the whole text, written or not.
struct Output {
  char* buffer = nullptr;
  size_t capacity = 0;
  FILE* stream = nullptr;
  size_t count = 0;
  bool failed = false;

  void put(const char* data, size_t n) {
    if (stream != nullptr) {
      if (!failed && !streams::put(stream, data, n)) failed = true;
    } else if (count + 1 < capacity) {
      size_t room = capacity - 1 - count;
      std::memcpy(buffer + count, data, n < room ? n : room);
    }
    count += n;
  }
  void fill(char c, size_t n) {
    char run[16];
    std::memset(run, c, sizeof run);
    while (n > 0) {
      size_t piece = n < sizeof run ? n : sizeof run;
      put(run, piece);
      n -= piece;
    }
  }
  void finish() {
    if (stream == nullptr && capacity > 0) {
      buffer[count < capacity ? count : capacity - 1] = '\0';
    }
  }
};

enum class Length { none, hh, h, l, ll, z, j, t };

struct Spec {
  bool left = false, plus = false, blank = false, zero = false, alternate = false;
  size_t width = 0;
  int precision = -1;  // -1: none given
  Length length = Length::none;
};

// Writes `body` with its sign or prefix, zeros and padding as the conversion asks.
void emit_padded(Output& out, const Spec& spec, const char* prefix, size_t prefix_len, size_t zeros,
                 const char* body, size_t body_len) {
  size_t len = prefix_len + zeros + body_len;
  size_t pad = spec.width > len ? spec.width - len : 0;
  bool zero_pad = spec.zero && !spec.left && spec.precision < 0;
  if (!spec.left && !zero_pad) out.fill(' ', pad);
  out.put(prefix, prefix_len);
  if (zero_pad) out.fill('0', pad);
  out.fill('0', zeros);
  out.put(body, body_len);
  if (spec.left) out.fill(' ', pad);
}

void emit_integer(Output& out, const Spec& spec, char conversion, unsigned long long magnitude,
                  bool negative) {
  unsigned base = conversion == 'o' ? 8 : (conversion == 'x' || conversion == 'X') ? 16 : 10;
  const char* digits = conversion == 'X' ? "0123456789ABCDEF" : "0123456789abcdef";
  char text[24];  // 22 octal digits hold 64 bits
  size_t len = 0;
  char* end = text + sizeof text;
  for (unsigned long long v = magnitude; v != 0; v /= base) {
    *(end - ++len) = digits[v % base];
  }
  // Precision 0 and the value 0 give no digits at all.
  if (magnitude == 0 && spec.precision != 0) *(end - ++len) = '0';
  size_t zeros = spec.precision > 0 && static_cast<size_t>(spec.precision) > len
                     ? static_cast<size_t>(spec.precision) - len
                     : 0;
  char prefix[2];
  size_t prefix_len = 0;
  bool is_signed = conversion == 'd' || conversion == 'i';
  if (is_signed) {
    if (negative) {
      prefix[prefix_len++] = '-';
    } else if (spec.plus) {
      prefix[prefix_len++] = '+';
    } else if (spec.blank) {
      prefix[prefix_len++] = ' ';
    }
  } else if (spec.alternate) {
    if (base == 16 && magnitude != 0) {
      prefix[prefix_len++] = '0';
      prefix[prefix_len++] = conversion;
    } else if (base == 8 && zeros == 0 && (len == 0 || *(end - len) != '0')) {
      zeros = 1;  // %#o always begins with a 0
    }
  }
  emit_padded(out, spec, prefix, prefix_len, zeros, end - len, len);
}

long long signed_argument(const Spec& spec, va_list& args) {
  switch (spec.length) {
    case Length::hh:
      return static_cast<signed char>(va_arg(args, int));
    case Length::h:
      return static_cast<short>(va_arg(args, int));
    case Length::l:
      return va_arg(args, long);
    case Length::ll:
      return va_arg(args, long long);
    case Length::z:
      return va_arg(args, ptrdiff_t);  // the signed type of size_t's width
    case Length::j:
      return va_arg(args, intmax_t);
    case Length::t:
      return va_arg(args, ptrdiff_t);
    case Length::none:
      break;
  }
  return va_arg(args, int);
}

unsigned long long unsigned_argument(const Spec& spec, va_list& args) {
  switch (spec.length) {
    case Length::hh:
      return static_cast<unsigned char>(va_arg(args, unsigned));
    case Length::h:
      return static_cast<unsigned short>(va_arg(args, unsigned));
    case Length::l:
      return va_arg(args, unsigned long);
    case Length::ll:
      return va_arg(args, unsigned long long);
    case Length::z:
      return va_arg(args, size_t);
    case Length::j:
      return va_arg(args, uintmax_t);
    case Length::t:
      return static_cast<unsigned long long>(va_arg(args, ptrdiff_t));
    case Length::none:
      break;
  }
  return va_arg(args, unsigned);
}

size_t read_number(const char*& p) {
  size_t n = 0;
  while (*p >= '0' && *p <= '9') {
    // Widths beyond any sensible line are held at a bound instead of overflowing.
    if (n < 100000) n = n * 10 + static_cast<size_t>(*p - '0');
    ++p;
  }
  return n;
}

void parse_flags(const char*& p, Spec& spec) {
  for (;; ++p) {
    if (*p == '-') {
      spec.left = true;
    } else if (*p == '+') {
      spec.plus = true;
    } else if (*p == ' ') {
      spec.blank = true;
    } else if (*p == '0') {
      spec.zero = true;
    } else if (*p == '#') {
      spec.alternate = true;
    } else {
      return;
    }
  }
}

// A width of digits or `*` (an int argument; a negative one means the - flag).
void parse_width(const char*& p, Spec& spec, va_list& args) {
  if (*p != '*') {
    spec.width = read_number(p);
    return;
  }
  int w = va_arg(args, int);
  if (w < 0) {
    spec.left = true;
    w = w == INT32_MIN ? INT32_MAX : -w;
  }
  spec.width = static_cast<size_t>(w) < 100000 ? static_cast<size_t>(w) : 100000;
  ++p;
}

// A precision "." then digits or `*` (an int argument; a negative one means none).
void parse_precision(const char*& p, Spec& spec, va_list& args) {
  if (*p != '.') return;
  ++p;
  if (*p == '*') {
    int prec = va_arg(args, int);
    spec.precision = prec < 0 ? -1 : (prec < 100000 ? prec : 100000);
    ++p;
  } else {
    spec.precision = static_cast<int>(read_number(p));
  }
}

void parse_length(const char*& p, Spec& spec) {
  if (*p == 'h') {
    ++p;
    spec.length = Length::h;
    if (*p == 'h') {
      ++p;
      spec.length = Length::hh;
    }
  } else if (*p == 'l') {
    ++p;
    spec.length = Length::l;
    if (*p == 'l') {
      ++p;
      spec.length = Length::ll;
    }
  } else if (*p == 'z') {
    ++p;
    spec.length = Length::z;
  } else if (*p == 'j') {
    ++p;
    spec.length = Length::j;
  } else if (*p == 't') {
    ++p;
    spec.length = Length::t;
  }
}

// Reads what stands between "%" and the conversion letter (`p` behind the "%"), taking the
// arguments a `*` asks for; `p` is left on the conversion letter.
Spec parse_conversion(const char*& p, va_list& args) {
  Spec spec;
  parse_flags(p, spec);
  parse_width(p, spec, args);
  parse_precision(p, spec, args);
  parse_length(p, spec);
  return spec;
}

// Text (%c, %s and "(nil)"): padded, never zero-filled; a precision cuts %s only.
void emit_text(Output& out, const Spec& spec, const char* text, size_t len) {
  Spec plain = spec;
  plain.precision = -1;
  plain.zero = false;
  emit_padded(out, plain, "", 0, 0, text, len);
}

// Writes one conversion with its argument; false when `conversion` is none of ours.
bool emit_conversion(Output& out, const Spec& spec, char conversion, va_list& args) {
  switch (conversion) {
    case 'd':
    case 'i': {
      long long v = signed_argument(spec, args);
      // The magnitude in unsigned arithmetic, so that the most negative value is safe.
      unsigned long long m =
          v < 0 ? 0ull - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
      emit_integer(out, spec, 'd', m, v < 0);
      return true;
    }
    case 'u':
    case 'x':
    case 'X':
    case 'o':
      emit_integer(out, spec, conversion, unsigned_argument(spec, args), false);
      return true;
    case 'c': {
      char c = static_cast<char>(va_arg(args, int));
      emit_text(out, spec, &c, 1);
      return true;
    }
    case 's': {
      const char* s = va_arg(args, const char*);
      if (s == nullptr) s = "(null)";
      size_t len = 0;
      // With a precision, no byte beyond it is read: the text need not be terminated.
      while ((spec.precision < 0 || len < static_cast<size_t>(spec.precision)) && s[len]) ++len;
      emit_text(out, spec, s, len);
      return true;
    }
    case 'p': {
      const void* ptr = va_arg(args, const void*);
      if (ptr == nullptr) {
        emit_text(out, spec, "(nil)", 5);
      } else {
        Spec hex = spec;
        hex.alternate = true;
        emit_integer(out, hex, 'x', reinterpret_cast<uintptr_t>(ptr), false);
      }
      return true;
    }
    case '%':
      out.put("%", 1);
      return true;
    default:
      return false;
  }
}

void format(Output& out, const char* format, va_list& args) {
  const char* p = format;
  while (*p) {
    if (*p != '%') {
      const char* run = p;
      while (*p && *p != '%') ++p;
      out.put(run, static_cast<size_t>(p - run));
      continue;
    }
    const char* start = p++;
    const Spec spec = parse_conversion(p, args);
    if (*p == '\0') {
      // The format ends inside a conversion: what there is stands as written.
      out.put(start, static_cast<size_t>(p - start));
      break;
    }
    const char conversion = *p++;
    if (!emit_conversion(out, spec, conversion, args)) {
      // Not a conversion of ours: the text stands as written.
      out.put(start, static_cast<size_t>(p - start));
    }
  }
  out.finish();
}

int result(const Output& out) {
  if (out.failed || out.count > INT32_MAX) return -1;
  return static_cast<int>(out.count);
}

}  // namespace

int vfprintf(FILE* stream, const char* fmt, va_list args) {
  if (fmt == nullptr || !streams::valid(stream)) return -1;
  Output out;
  out.stream = stream;
  va_list copy;
  va_copy(copy, args);
  format(out, fmt, copy);
  va_end(copy);
  if (!streams::call_done(stream)) out.failed = true;
  return result(out);
}

int vprintf(const char* fmt, va_list args) {
  return vfprintf(stdout, fmt, args);
}

int fprintf(FILE* stream, const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  int n = vfprintf(stream, fmt, args);
  va_end(args);
  return n;
}

int printf(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  int n = vfprintf(stdout, fmt, args);
  va_end(args);
  return n;
}

int vsnprintf(char* buffer, size_t size, const char* fmt, va_list args) {
  if (fmt == nullptr || (buffer == nullptr && size != 0)) return -1;
  Output out;
  out.buffer = buffer;
  out.capacity = size;
  va_list copy;
  va_copy(copy, args);
  format(out, fmt, copy);
  va_end(copy);
  return result(out);
}

int snprintf(char* buffer, size_t size, const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  int n = vsnprintf(buffer, size, fmt, args);
  va_end(args);
  return n;
}

int sprintf(char* buffer, const char* fmt, ...) {
  // Unbounded, as C's sprintf is: the caller answers for the room.
  va_list args;
  va_start(args, fmt);
  int n = vsnprintf(buffer, INT32_MAX, fmt, args);
  va_end(args);
  return n;
}

}  // namespace crt
