// shift_jis_literals: the build-time step that gives every compiler the program's Shift-JIS
// string literals as byte escapes.
//
//   shift_jis_literals SOURCE OUTPUT   writes SOURCE (a .cpp file or a header) rewritten to OUTPUT

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "base/safe_file.h"
#include "tools/shift_jis_literals/literal_rewriter.h"

namespace {

bool read_file(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  text = buffer.str();
  return !in.bad();
}

// A path as a string literal for #line: backslashes and quotes escaped.
std::string quoted(const std::string& path) {
  std::string out = "\"";
  for (char c : path) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  return out + "\"";
}

int fail(const std::string& message) {
  std::cerr << "shift_jis_literals: " << message << "\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return fail("usage: shift_jis_literals SOURCE OUTPUT");
  std::string text;
  if (!read_file(argv[1], text)) return fail(std::string("cannot read ") + argv[1]);
  auto result = shift_jis_literals::rewrite_literals(text);
  if (!result.ok) return fail(std::string(argv[1]) + ":" + result.error);
  // Diagnostics, debug information and __FILE__ keep naming the source in the tree.
  std::string output = "#line 1 " + quoted(argv[1]) + "\n" + result.text;
  // Through the one safe writer: a failed run leaves no half copy for the compiler to take.
  std::string error;
  if (!safe_file::write_file(argv[2], output, safe_file::Special::refuse, error))
    return fail(error);
  return 0;
}
