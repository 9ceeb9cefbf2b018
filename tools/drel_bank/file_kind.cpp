#include "file_kind.h"

#include "shift_jis.h"

namespace drel_bank {

namespace {

// Whether the text is well-formed UTF-8; `wide` tells whether it holds a multi-byte character.
bool valid_utf8(std::string_view text, bool& wide) {
  wide = false;
  size_t pos = 0;
  while (pos < text.size()) {
    bool valid = false;
    const size_t n = utf8_sequence_length(text, pos, &valid);
    if (!valid) return false;
    wide = wide || n > 1;
    pos += n;
  }
  return true;
}

}  // namespace

bool looks_like_bank(std::string_view file) {
  bool wide = false;
  if (valid_utf8(file, wide)) return false;
  bool beyond_ascii = false;
  size_t i = 0;
  while (i < file.size()) {
    const auto b = static_cast<unsigned char>(file[i]);
    if (b < 0x80) {
      ++i;
      continue;
    }
    beyond_ascii = true;
    const size_t n = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC) ? 2 : 1;
    if (i + n > file.size() || !cp932_to_utf8(file.substr(i, n))) return false;
    i += n;
  }
  return beyond_ascii;
}

bool looks_like_source(std::string_view file) {
  bool wide = false;
  if (!valid_utf8(file, wide)) return false;
  // In ASCII alone a bank and a source differ in their lines: a bank's are 40 bytes long and
  // end in CR LF.
  int lines = 0;
  int bank_lines = 0;
  bool crlf = false;
  size_t pos = 0;
  while (pos < file.size()) {
    size_t lf = file.find('\n', pos);
    if (lf == std::string_view::npos) lf = file.size();
    size_t end = lf;
    if (end > pos && file[end - 1] == '\r') {
      --end;
      crlf = true;
    }
    ++lines;
    if (end - pos == 40) ++bank_lines;
    pos = lf + 1;
  }
  return (wide || !crlf) && bank_lines * 2 < lines;
}

}  // namespace drel_bank
