#include "bank_build.h"

#include "bank_check.h"
#include "bank_lines.h"
#include "shift_jis.h"

namespace drel_bank {

namespace {

struct SourceLine {
  int number = 0;
  std::string text;                 // UTF-8, without its line end
  std::string bank;                 // the bank line, 40 bytes when it fits
  std::vector<int> column_of_byte;  // source column (1-based) of each byte of the bank line
};

Diagnostic at(const SourceLine& line, int column, int caret, Severity severity, Text message) {
  Diagnostic d;
  d.line = line.number;
  d.column = column;
  d.severity = severity;
  d.message = std::move(message);
  d.excerpt = line.text;
  d.caret = caret;
  return d;
}

// Converts one source line; returns false after reporting what stops it from being a bank line.
bool convert_line(SourceLine& line, std::vector<Diagnostic>& out) {
  const std::string_view text = line.text;
  size_t pos = 0;
  int column = 0;
  bool ok = true;
  int overflow_column = 0;
  int overflow_caret = 0;
  while (pos < text.size()) {
    ++column;
    const int caret = static_cast<int>(line.bank.size()) + 1;
    bool valid = false;
    const size_t n = utf8_sequence_length(text, pos, &valid);
    const std::string_view ch = text.substr(pos, n);
    pos += n;
    if (!valid) {
      out.push_back(
          at(line, column, caret, Severity::error,
             {"the source is not valid UTF-8 here", "ここは UTF-8 として正しくありません"}));
      return false;
    }
    const auto c = static_cast<unsigned char>(ch[0]);
    if (n == 1 && (c < 0x20 || c == 0x7F)) {
      out.push_back(at(line, column, caret, Severity::error,
                       {format("control character %02Xh cannot stand in a bank line", c),
                        format("制御文字 %02Xh は問題集の行に書けません", c)}));
      ok = false;
      continue;
    }
    const auto sjis = utf8_char_to_sjis(ch);
    if (!sjis) {
      const std::string shown(ch);
      out.push_back(at(line, column, caret, Severity::error,
                       {format("\"%s\" has no Shift-JIS form", shown.c_str()),
                        format("\"%s\" は Shift-JIS にない文字です", shown.c_str())}));
      ok = false;
      continue;
    }
    if (overflow_column == 0 && line.bank.size() + sjis->size() > line_bytes) {
      overflow_column = column;
      overflow_caret = caret;
    }
    line.bank += *sjis;
    for (size_t i = 0; i < sjis->size(); ++i) line.column_of_byte.push_back(column);
  }
  if (overflow_column != 0) {
    const size_t size = line.bank.size();
    const bool split = overflow_caret == static_cast<int>(line_bytes);
    out.push_back(at(
        line, overflow_column, overflow_caret, Severity::error,
        {format("line is %zu bytes in Shift-JIS, more than 40: it does not fit from here on%s",
                size, split ? " (this double-byte character would be split by the 40th byte)" : ""),
         format("Shift-JIS で %zu バイトあり、40 バイトに収まりません: ここから後がはみ出します%s",
                size, split ? " (この全角文字は 40 バイト目で切れます)" : "")}));
    ok = false;
  }
  return ok;
}

}  // namespace

BuildResult build_bank(std::string_view source) {
  BuildResult result;
  if (source.substr(0, 3) == "\xEF\xBB\xBF") source.remove_prefix(3);
  std::vector<SourceLine> lines;
  size_t pos = 0;
  while (pos < source.size()) {
    size_t lf = source.find('\n', pos);
    if (lf == std::string_view::npos) lf = source.size();
    SourceLine line;
    line.number = static_cast<int>(lines.size()) + 1;
    line.text = std::string(source.substr(pos, lf - pos));
    if (!line.text.empty() && line.text.back() == '\r') line.text.pop_back();
    lines.push_back(std::move(line));
    pos = lf + 1;
  }
  if (lines.empty()) {
    Diagnostic d;
    d.line = 1;
    d.column = 1;
    d.message = {"the source holds no line", "ソースに行がひとつもありません"};
    result.diagnostics.push_back(d);
    return result;
  }
  bool converted = true;
  for (SourceLine& line : lines) {
    if (!convert_line(line, result.diagnostics)) {
      converted = false;
      continue;
    }
    // Separators are padded with "-" so that "--" alone is a whole separator; the title line
    // is always padded with blanks.
    const bool dashes = line.number > 1 && line.bank.substr(0, 2) == "--";
    const size_t pad = line_bytes - line.bank.size();
    line.bank.append(pad, dashes ? '-' : ' ');
    const int after = line.column_of_byte.empty() ? 1 : line.column_of_byte.back() + 1;
    line.column_of_byte.insert(line.column_of_byte.end(), pad, after);
    result.bank += line.bank;
    result.bank += "\r\n";
  }
  if (!converted) return result;

  // The bank's own findings, placed at the source's lines and characters.
  CheckResult check = check_bank(result.bank);
  for (Diagnostic d : check.diagnostics) {
    if (d.line >= 1 && d.line <= static_cast<int>(lines.size())) {
      const SourceLine& line = lines[static_cast<size_t>(d.line - 1)];
      if (!d.excerpt.empty() || d.caret > 0) d.excerpt = line.text;
      if (d.column >= 1 && d.column <= static_cast<int>(line.column_of_byte.size())) {
        d.column = line.column_of_byte[static_cast<size_t>(d.column - 1)];
      }
    }
    result.diagnostics.push_back(std::move(d));
  }
  result.ok = count_severity(result.diagnostics, Severity::error) == 0;
  return result;
}

}  // namespace drel_bank
