// drel under Node.js: the WebAssembly build of the program on the host's files (Node's file
// system), headless, for checking that it behaves as the native one does. It is drel's own run
// (host/app/drel_main.h) without the terminal and the window.
#include <emscripten.h>

#include <cstdlib>
#include <string>

#include "host/app/drel_main.h"

namespace {

// Emscripten hands the process's environment to the program with each UTF-16 unit cut to one
// byte, which garbles a value such as a settings folder named in kanji. The entries with
// characters beyond ASCII are read again from Node as UTF-8 ("NAME=value"); -1 past the last.
// clang-format off
EM_JS(int, utf8_environment_entry_size, (int index), {
  var entries = [];
  for (var name in process.env) {
    var entry = name + "=" + process.env[name];
    for (var i = 0; i < entry.length; ++i) {
      if (entry.charCodeAt(i) > 127) { entries.push(entry); break; }
    }
  }
  Module.drelUtf8Environment = entries;
  if (index >= entries.length) return -1;
  return lengthBytesUTF8(entries[index]) + 1;
});
EM_JS(void, utf8_environment_entry, (int index, char* out, int size), {
  stringToUTF8(Module.drelUtf8Environment[index], out, size);
});
// clang-format on

void restore_utf8_environment() {
  for (int i = 0;; ++i) {
    const int size = utf8_environment_entry_size(i);
    if (size < 0) return;
    std::string entry(static_cast<size_t>(size), '\0');
    utf8_environment_entry(i, entry.data(), size);
    entry.resize(entry.find('\0'));
    const size_t equals = entry.find('=');
    if (equals == std::string::npos || equals == 0) continue;
    setenv(entry.substr(0, equals).c_str(), entry.c_str() + equals + 1, 1);
  }
}

}  // namespace

int main(int argc, char** argv) {
  restore_utf8_environment();
  host::FrontEnds frontends;
  // Node runs a script: drel's own folder is not where drive A: is.
  frontends.knows_its_folder = false;
  return host::drel_main(argc, argv, frontends);
}
