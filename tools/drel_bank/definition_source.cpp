/*
 * Converts a definition file between its Shift-JIS bytes and an editable UTF-8 text, one line and
 * then one character at a time. Both directions split their input with the same line splitter and
 * return at the first character they cannot convert, with ok still false and a single error that
 * holds its place. Building then runs the finished bytes through check_definitions, whose findings
 * are added without stopping the result.
 */
#include "tools/drel_bank/definition_source.h"

#include "tools/drel_bank/definition_check.h"
#include "tools/drel_bank/shift_jis.h"

namespace drel_bank {

namespace {

Diagnostic error_at(int line, int column, const char* code, Text message, std::string excerpt) {
  Diagnostic d;
  d.code = code;
  d.line = line;
  d.column = column;
  d.severity = Severity::error;
  d.message = std::move(message);
  d.excerpt = std::move(excerpt);
  d.caret = column;
  return d;
}

// The file's lines without their ends (CR LF or LF); a last line without one is a line.
std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t lf = text.find('\n', pos);
    const size_t end = lf == std::string_view::npos ? text.size() : lf;
    size_t stop = end;
    // Takes off a single CR; a second one stays in the line and is refused later as a control
    // character.
    if (stop > pos && text[stop - 1] == '\r') --stop;
    lines.push_back(text.substr(pos, stop - pos));
    // Without a final LF, end is text.size(), so pos passes it and the loop ends: "a\r\nb" gives
    // "a" and "b", "a\n" just "a".
    pos = end + 1;
  }
  return lines;
}

}  // namespace

DefinitionText definitions_to_source(std::string_view file) {
  DefinitionText out;
  int number = 0;
  for (std::string_view line : lines_of(file)) {
    ++number;
    for (size_t i = 0; i < line.size();) {
      const auto c = static_cast<unsigned char>(line[i]);
      // A lead byte takes the next byte with it; at the end of a line substr shortens the pair to
      // the lead byte alone.
      const size_t n = c >= 0x80 && cp932_lead(c) ? 2 : 1;
      const std::string_view code = line.substr(i, n);
      const std::optional<std::string> utf8 =
          (c < 0x20 && c != '\t') || c == 0x7F ? std::nullopt : cp932_to_utf8(code);
      // Decoding alone is not enough: a code that encodes back to other bytes would change the
      // file when it is rebuilt.
      if (!utf8 || utf8_to_cp932(*utf8) != std::string(code)) {
        out.diagnostics.push_back(error_at(
            number, static_cast<int>(i + 1), "no-source-form",
            {format("byte %02Xh has no UTF-8 form that comes back as the same bytes: edit the "
                    "definition file itself here",
                    c),
             format("%02Xh は同じバイトに戻る UTF-8 にできません (定義ファイルを直接直して"
                    "ください)",
                    c)},
            sjis_line_for_display(line)));
        return out;
      }
      out.bytes += *utf8;
      i += n;
    }
    out.bytes += '\n';
  }
  out.ok = true;
  return out;
}

DefinitionText build_definitions(std::string_view source) {
  DefinitionText out;
  int number = 0;
  for (std::string_view line : lines_of(source)) {
    ++number;
    int column = 0;
    for (size_t pos = 0; pos < line.size();) {
      // Counts characters, not bytes: a fault right after one three-byte kanji is at column 2.
      ++column;
      bool valid = false;
      const size_t n = utf8_sequence_length(line, pos, &valid);
      const std::string ch(line.substr(pos, n));
      pos += n;
      const auto c = static_cast<unsigned char>(ch[0]);
      std::optional<std::string> code;
      if (valid && !((n == 1 && c < 0x20 && c != '\t') || c == 0x7F)) code = utf8_to_cp932(ch);
      if (!code) {
        const std::string excerpt(line);
        out.diagnostics.push_back(error_at(
            number, column, "no-shift-jis",
            !valid
                ? Text{"the source is not valid UTF-8 here", "ここは UTF-8 として正しくありません"}
            : n == 1 ? Text{format("control character %02Xh cannot stand in a definition file", c),
                            format("制御文字 %02Xh は定義ファイルに書けません", c)}
                     : Text{format("\"%s\" has no Shift-JIS code", ch.c_str()),
                            format("\"%s\" は Shift-JIS にない文字です", ch.c_str())},
            valid ? excerpt : std::string()));
        return out;
      }
      out.bytes += *code;
    }
    // Written after a last line too, even if the source had no line end there.
    out.bytes += "\r\n";
  }
  for (Diagnostic& d : check_definitions(out.bytes)) out.diagnostics.push_back(std::move(d));
  out.ok = true;
  return out;
}

}  // namespace drel_bank
