/*
 * Tells a bank from a bank source by the bytes alone. The UTF-8 test splits the cases first: a
 * file that passes can only be a source, one that fails can only be a bank. The line lengths then
 * have to agree, so a file may turn out to be neither.
 */
#include "tools/drel_bank/file_kind.h"

#include "tools/drel_bank/shift_jis.h"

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

// How many lines the text has, how many of them are 40 bytes long, and whether one ends in
// CR LF.
struct LineShape {
  int lines = 0;
  int of_40_bytes = 0;
  bool crlf = false;
};

LineShape line_shape(std::string_view file) {
  LineShape shape;
  size_t pos = 0;
  while (pos < file.size()) {
    size_t lf = file.find('\n', pos);
    if (lf == std::string_view::npos) lf = file.size();
    size_t end = lf;
    // The test end > pos keeps an empty line from looking at the byte before its own start, which
    // for the first line would lie outside the file.
    if (end > pos && file[end - 1] == '\r') {
      --end;
      shape.crlf = true;
    }
    ++shape.lines;
    if (end - pos == 40) ++shape.of_40_bytes;
    pos = lf + 1;
  }
  return shape;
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
    const size_t n = cp932_lead(b) ? 2 : 1;
    if (i + n > file.size() || !cp932_to_utf8(file.substr(i, n))) return false;
    i += n;
  }
  const LineShape shape = line_shape(file);
  // Half is enough: 2 lines of 40 bytes among 4 pass, 1 among 3 does not.
  return beyond_ascii && shape.of_40_bytes * 2 >= shape.lines;
}

bool looks_like_source(std::string_view file) {
  bool wide = false;
  if (!valid_utf8(file, wide)) return false;
  // A bank's lines are 40 bytes long and end in CR LF.
  const LineShape shape = line_shape(file);
  // One CR LF anywhere rules out a plain ASCII file, but not one with a multi-byte character. An
  // empty file has 0 lines, and since 0 < 0 is false it is no source either.
  return (wide || !shape.crlf) && shape.of_40_bytes * 2 < shape.lines;
}

Diagnostic wrong_kind_of_file(bool bank) {
  Diagnostic d;
  d.code = "wrong-file";
  d.line = 1;
  d.column = 1;
  d.message = bank ? Text{"this is a Shift-JIS bank, not a UTF-8 source: \"drel-bank source\" "
                          "writes its source, \"drel-bank check\" checks it",
                          "これは Shift-JIS の問題集で、UTF-8 のソースではありません "
                          "(ソースにするには \"drel-bank source\"、検査は \"drel-bank check\")"}
                   : Text{"this is a UTF-8 source, not a Shift-JIS bank: \"drel-bank build\" "
                          "makes the bank from it, and check checks that bank",
                          "これは UTF-8 のソースで、Shift-JIS の問題集ではありません "
                          "(\"drel-bank build\" で問題集を作ってから検査してください)"};
  return d;
}

}  // namespace drel_bank
