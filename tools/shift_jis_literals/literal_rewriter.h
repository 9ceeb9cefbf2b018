#pragma once

// Rewrites a UTF-8 C++ source so that every non-ASCII character inside an ordinary string
// literal is written as hexadecimal byte escapes of its CP932 (Shift-JIS) form. The program's
// Japanese text stays readable in the sources while every compiler (GCC, clang, emscripten)
// compiles the same bytes, without a compiler-specific execution character set.

#include <string>
#include <string_view>

namespace shift_jis_literals {

struct RewriteResult {
  bool ok = false;
  std::string text;   // the rewritten source when ok
  std::string error;  // "LINE: reason" when not ok
};

// Comments and ASCII-only literals are copied unchanged, so line numbers stay as they were.
// Fails on what cannot be kept byte-identical: a non-ASCII character in a character literal, in
// a prefixed (u8, u, U, L) or raw literal, or text that has no CP932 form.
RewriteResult rewrite_literals(std::string_view source);

}  // namespace shift_jis_literals
