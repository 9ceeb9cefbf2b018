#include "base/messages.h"

#include <libintl.h>

#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "base/installed_path.h"

namespace base {

#ifdef __EMSCRIPTEN__
namespace {

// Emscripten's C library fails on a catalogue under Node (its __mo_lookup reads out of bounds),
// so the WebAssembly build reads the GNU .mo files msgfmt writes itself: the language from the
// environment as gettext takes it, the file read whole, each message found by its original.
class Catalogue {
 public:
  bool load(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes_.append(buffer, n);
    std::fclose(f);
    if (word(0) != 0x950412DEu || bytes_.size() < 20) bytes_.clear();
    return !bytes_.empty();
  }

  const char* find(const char* msgid) const {
    if (bytes_.empty()) return nullptr;
    const uint32_t count = word(8), originals = word(12), translations = word(16);
    for (uint32_t i = 0; i < count; ++i) {
      const char* original = text(originals + 8 * i);
      if (original && std::strcmp(original, msgid) == 0) return text(translations + 8 * i);
    }
    return nullptr;
  }

 private:
  uint32_t word(size_t at) const {
    if (at + 4 > bytes_.size()) return 0;
    uint32_t w;
    std::memcpy(&w, bytes_.data() + at, 4);
    return w;
  }
  // The string a (length, offset) pair at `at` describes, when it lies inside the file.
  const char* text(size_t at) const {
    const uint32_t length = word(at), offset = word(at + 4);
    if (static_cast<size_t>(offset) + length >= bytes_.size()) return nullptr;
    return bytes_.data() + offset;
  }

  std::string bytes_;
};

std::map<std::string, Catalogue>& catalogues() {
  static std::map<std::string, Catalogue> all;
  return all;
}

// The languages to look for, best first: LANGUAGE's list unless the locale is C, then the
// locale's name, each also without its modifier, its codeset and its territory.
std::vector<std::string> languages(const char* locale) {
  std::vector<std::string> names;
  const std::string name = locale ? locale : "C";
  if (name == "C" || name == "POSIX" || name.rfind("C.", 0) == 0) return names;
  if (const char* list = std::getenv("LANGUAGE"); list && *list) {
    std::string entry;
    for (const char* p = list;; ++p) {
      if (*p == ':' || *p == '\0') {
        if (!entry.empty()) names.push_back(entry);
        entry.clear();
        if (*p == '\0') break;
      } else {
        entry += *p;
      }
    }
  }
  names.push_back(name);
  std::vector<std::string> out;
  for (std::string n : names) {
    for (const char cut : {'@', '.', '_'}) {
      out.push_back(n);
      n = n.substr(0, n.find(cut));
    }
    out.push_back(n);
  }
  return out;
}

}  // namespace
#endif

void bind_catalogue(const char* domain, const std::string& dir) {
  const char* locale = std::setlocale(LC_MESSAGES, "");
#ifdef __EMSCRIPTEN__
  Catalogue& catalogue = catalogues()[domain];
  catalogue = Catalogue{};
  for (const std::string& language : languages(locale)) {
    if (catalogue.load(dir + "/" + language + "/LC_MESSAGES/" + domain + ".mo")) break;
  }
#else
  (void)locale;
  bindtextdomain(domain, dir.c_str());
  bind_textdomain_codeset(domain, "UTF-8");
  bind_textdomain_codeset("libc", "UTF-8");
#endif
}

const char* translate(const char* domain, const char* msgid) {
#ifdef __EMSCRIPTEN__
  const auto it = catalogues().find(domain);
  const char* found = it == catalogues().end() ? nullptr : it->second.find(msgid);
  return found && *found ? found : msgid;
#else
  return dgettext(domain, msgid);
#endif
}

std::string catalogue_dir() {
#ifdef __EMSCRIPTEN__
  // Under Node the executable is Node's own: its folder says nothing of drel's.
  return DREL_INSTALLED_LOCALE_DIR;
#endif
  return installed_path(std::string(DREL_BUILD_DIR) + "/locale", DREL_LOCALE_DIR_FROM_BIN,
                        DREL_INSTALLED_LOCALE_DIR);
}

std::string vformat(const char* format, va_list args) {
  va_list copy;
  va_copy(copy, args);
  const int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string out;
  if (n > 0) {
    out.resize(static_cast<size_t>(n) + 1);
    std::vsnprintf(out.data(), out.size(), format, args);
    out.resize(static_cast<size_t>(n));
  }
  return out;
}

std::string format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string out = vformat(format, args);
  va_end(args);
  return out;
}

}  // namespace base
