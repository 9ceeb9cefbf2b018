#include "tools/drel_bank/bank_build.h"

#include "tools/drel_bank/bank_check.h"
#include "tools/drel_bank/bank_lines.h"
#include "tools/drel_bank/file_kind.h"
#include "tools/drel_bank/line_wrap.h"
#include "tools/drel_bank/screen_glyphs.h"
#include "tools/drel_bank/shift_jis.h"

namespace drel_bank {

namespace {

// Numbers count from 1, and number 1 marks the title, which has rules of its own for wrapping and
// padding.
struct SourceLine {
  int number = 0;
  std::string text;  // UTF-8, without its line end
};

// A line of the bank and where its bytes come from.
struct BankLineOrigin {
  // Points into the vector of source lines in build_bank, which must not grow or move while these
  // records are in use.
  const SourceLine* source = nullptr;
  std::string bytes;                // 40 bytes once padded
  // Has one entry per byte, padding included, so a double-byte character repeats its column: "A問"
  // begins 1, 2, 2.
  std::vector<int> column_of_byte;  // source column (1-based) of each byte
};

// column counts characters of the source line, while caret counts terminal columns, where a
// double-byte character takes two. The excerpt is the whole source line, so both count from its
// start even for a piece wrapped from its middle.
Diagnostic at(const SourceLine& line, const char* code, int column, int caret, Severity severity,
              Text message) {
  Diagnostic d;
  d.code = code;
  d.line = line.number;
  d.column = column;
  d.severity = severity;
  d.message = std::move(message);
  d.excerpt = line.text;
  d.caret = caret;
  return d;
}

std::string code_name(std::string_view code) {
  std::string out;
  // Without the cast, a byte from 80h up would be sign-extended where char is signed, and 96h
  // would print as FFFFFF96.
  for (char c : code) out += format("%02X", static_cast<unsigned char>(c));
  return out + "h";
}

// Expects one complete, valid UTF-8 sequence; an empty view would be read out of bounds.
std::string code_point(std::string_view utf8) {
  unsigned value = static_cast<unsigned char>(utf8[0]);
  if (utf8.size() > 1) {
    // Strips the length bits of the lead byte: the mask is 1Fh for two bytes, 0Fh for three and
    // 07h for four. For あ, E3 81 82, this leaves 3, and adding six bits twice gives C1h and then
    // 3042h.
    value &= 0x3Fu >> (utf8.size() - 1);
    for (size_t i = 1; i < utf8.size(); ++i) {
      value = value << 6 | (static_cast<unsigned char>(utf8[i]) & 0x3Fu);
    }
  }
  return format("U+%04X", value);
}

// The characters of one source line in the bank's code, with warnings about those that the
// drill will not show as written; false after an error that leaves no bank line.
bool convert_line(const SourceLine& line, std::vector<WrapUnit>& units,
                  std::vector<Diagnostic>& out) {
  const std::string_view text = line.text;
  size_t pos = 0;
  int column = 0;
  // Advances by the size of the Shift-JIS code, which equals the character's width on the
  // terminal, while column advances by one per character.
  int caret = 1;
  bool ok = true;
  while (pos < text.size()) {
    ++column;
    bool valid = false;
    const size_t n = utf8_sequence_length(text, pos, &valid);
    const std::string ch(text.substr(pos, n));
    pos += n;
    if (!valid) {
      out.push_back(
          at(line, "invalid-utf8", column, caret, Severity::error,
             {"the source is not valid UTF-8 here", "ここは UTF-8 として正しくありません"}));
      // Decoding stops here, as the character boundaries after a broken sequence are uncertain.
      // The errors below only clear ok and go on, so one run reports every such character of the
      // line.
      return false;
    }
    const auto c = static_cast<unsigned char>(ch[0]);
    // This covers TAB as well, and a CR that is not part of the line end.
    if (n == 1 && (c < 0x20 || c == 0x7F)) {
      out.push_back(at(line, "control-in-source", column, caret, Severity::error,
                       {format("control character %02Xh cannot stand in a bank line", c),
                        format("制御文字 %02Xh は問題集の行に書けません", c)}));
      ok = false;
      continue;
    }
    std::optional<std::string> code = utf8_to_cp932(ch);
    if (!code) {
      out.push_back(at(line, "no-shift-jis", column, caret, Severity::error,
                       {format("\"%s\" has no Shift-JIS form", ch.c_str()),
                        format("\"%s\" は Shift-JIS にない文字です", ch.c_str())}));
      ok = false;
      continue;
    }
    // Different Unicode characters can share one Shift-JIS code, so the code may read back as
    // another character. That is only a warning, and the code still goes into the bank.
    const std::optional<std::string> back = cp932_to_utf8(*code);
    if (back && *back != ch) {
      out.push_back(at(line, "round-trip", column, caret, Severity::warning,
                       {format("\"%s\" (%s) becomes Shift-JIS %s, which reads back as \"%s\" (%s)",
                               ch.c_str(), code_point(ch).c_str(), code_name(*code).c_str(),
                               back->c_str(), code_point(*back).c_str()),
                        format("\"%s\" (%s) は Shift-JIS の %s になり、読み戻すと \"%s\" (%s) です",
                               ch.c_str(), code_point(ch).c_str(), code_name(*code).c_str(),
                               back->c_str(), code_point(*back).c_str())}));
    }
    if (code->size() == 2) {
      const ScreenForm form = screen_form(*code);
      if (form.drawn == Drawn::ibm_extension) {
        out.push_back(at(
            line, "ibm-extension", column, caret, Severity::warning,
            {format("\"%s\" is the IBM-extension code %s, which the drill shows as two "
                    "single-byte characters: written as %s, the NEC-selected code that shows it",
                    ch.c_str(), code_name(*code).c_str(), code_name(form.replacement).c_str()),
             format("\"%s\" は IBM 拡張コード %s で、Drel では半角 2 文字になります: 同じ文字を"
                    "表示する NEC 選定コード %s で書きます",
                    ch.c_str(), code_name(*code).c_str(), code_name(form.replacement).c_str())}));
        // Replaced only after the message has named the old code; the unit pushed below then
        // carries the replacement into the bank.
        code = form.replacement;
      } else if (form.drawn == Drawn::two_single_bytes) {
        out.push_back(at(line, "single-byte-pair", column, caret, Severity::warning,
                         {format("\"%s\" (%s) is shown by the drill as two single-byte characters",
                                 ch.c_str(), code_name(*code).c_str()),
                          format("\"%s\" (%s) は Drel では半角 2 文字として表示されます",
                                 ch.c_str(), code_name(*code).c_str())}));
      } else if (form.drawn == Drawn::blank) {
        out.push_back(at(line, "no-glyph", column, caret, Severity::warning,
                         {format("\"%s\" (%s) has no glyph on the PC-9801: the drill draws it "
                                 "blank",
                                 ch.c_str(), code_name(*code).c_str()),
                          format("\"%s\" (%s) は PC-9801 に字形がなく、空白で表示されます",
                                 ch.c_str(), code_name(*code).c_str())}));
      }
    }
    caret += static_cast<int>(code->size());
    units.push_back({*code, ch, column});
  }
  return ok;
}

// The terminal column of a source character: double-byte characters take two columns.
int terminal_column(std::string_view text, int column) {
  int terminal = 1;
  size_t pos = 0;
  for (int c = 1; c < column && pos < text.size(); ++c) {
    bool valid = false;
    const size_t n = utf8_sequence_length(text, pos, &valid);
    const std::optional<std::string> code = utf8_to_cp932(text.substr(pos, n));
    terminal += code ? static_cast<int>(code->size()) : 1;
    pos += n;
  }
  return terminal;
}

// Only text lines are wrapped: the title, headers and lines that start with "--" must be one
// bank line each.
bool wrappable(const SourceLine& line) {
  return line.number > 1 && line.text.rfind("?Q", 0) != 0 && line.text.rfind("--", 0) != 0;
}

// Counts bytes of the Shift-JIS code, not of the UTF-8 text, because the 40-byte limit applies to
// the bank.
size_t bytes_of(const std::vector<WrapUnit>& units) {
  size_t n = 0;
  for (const WrapUnit& u : units) n += u.code.size();
  return n;
}

// Reports the first character that does not fit and then stops, so a line gets one such error. It
// reports nothing for a line within the limit.
void report_overflow(const SourceLine& line, const std::vector<WrapUnit>& units,
                     std::vector<Diagnostic>& out) {
  size_t bytes = 0;
  for (const WrapUnit& u : units) {
    if (bytes + u.code.size() > line_bytes) {
      const size_t size = bytes_of(units);
      // With 39 bytes used, a character that overflows must be double-byte: its first half would
      // be byte 40 and its second half would fall outside the line.
      const bool split = bytes + 1 == line_bytes;
      out.push_back(at(
          line, "line-too-long", u.column, static_cast<int>(bytes) + 1, Severity::error,
          {format("line is %zu bytes in Shift-JIS, more than 40: it does not fit from here on%s",
                  size,
                  split ? " (this double-byte character would be split by the 40th byte)" : ""),
           format(
               "Shift-JIS で %zu バイトあり、40 バイトに収まりません: ここから後がはみ出します%s",
               size, split ? " (この全角文字は 40 バイト目で切れます)" : "")}));
      return;
    }
    bytes += u.code.size();
  }
}

// The source's lines, without their line ends (LF or CR LF), numbered from 1.
std::vector<SourceLine> source_lines(std::string_view source) {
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
  return lines;
}

// The bank lines of one source line's Shift-JIS units: the line whole when it fits, else as
// wrapped (when wrapping is on and the line may be wrapped); false, with the finding, when it
// cannot become bank lines.
bool bank_pieces(const SourceLine& line, const std::vector<WrapUnit>& units, bool wrap,
                 std::vector<WrappedLine>& pieces, std::vector<Diagnostic>& diagnostics) {
  if (bytes_of(units) <= line_bytes) {
    WrappedLine whole;
    for (const WrapUnit& u : units) {
      whole.bytes += u.code;
      whole.column_of_byte.insert(whole.column_of_byte.end(), u.code.size(), u.column);
    }
    pieces.push_back(std::move(whole));
    return true;
  }
  if (!wrap || !wrappable(line)) {
    report_overflow(line, units, diagnostics);
    return false;
  }
  WrapResult wrapped = wrap_line(units, line_bytes);
  if (wrapped.forced_column == 0) {
    pieces = std::move(wrapped.lines);
    return true;
  }
  const size_t size = bytes_of(units);
  int caret = 1;
  for (const WrapUnit& u : units) {
    if (u.column == wrapped.forced_column) break;
    caret += static_cast<int>(u.code.size());
  }
  diagnostics.push_back(
      at(line, "line-too-long", wrapped.forced_column, caret, Severity::error,
         {format("line is %zu bytes in Shift-JIS, more than 40, and cannot be wrapped: no line "
                 "break is allowed before this character (ASCII words are not split)",
                 size),
          format("Shift-JIS で %zu バイトあり、40 バイトに収まらず、折り返せません: この文字の"
                 "前では改行できません (英数字の語は分けません)",
                 size)}));
  return false;
}

// One bank line, padded to 40 bytes, with where each of its bytes came from: separators with "-"
// (so that "--" alone is a whole separator), the title line and the lines of a wrapped text
// with blanks.
BankLineOrigin padded_line(const SourceLine& line, WrappedLine piece, bool wrapped) {
  BankLineOrigin origin;
  origin.source = &line;
  origin.bytes = std::move(piece.bytes);
  origin.column_of_byte = std::move(piece.column_of_byte);
  const bool dashes = line.number > 1 && !wrapped && origin.bytes.substr(0, 2) == "--";
  const size_t pad = line_bytes - origin.bytes.size();
  origin.bytes.append(pad, dashes ? '-' : ' ');
  const int after = origin.column_of_byte.empty() ? 1 : origin.column_of_byte.back() + 1;
  origin.column_of_byte.insert(origin.column_of_byte.end(), pad, after);
  return origin;
}

// A finding of the built bank, placed at the source's line and character it came from.
Diagnostic placed_at_source(Diagnostic d, const std::vector<BankLineOrigin>& bank_lines,
                            const std::vector<SourceLine>& lines) {
  if (d.line >= 1 && d.line <= static_cast<int>(bank_lines.size())) {
    const BankLineOrigin& origin = bank_lines[static_cast<size_t>(d.line - 1)];
    if (!d.excerpt.empty() || d.caret > 0) d.excerpt = origin.source->text;
    if (d.column >= 1 && d.column <= static_cast<int>(origin.column_of_byte.size())) {
      d.column = origin.column_of_byte[static_cast<size_t>(d.column - 1)];
    }
    d.line = origin.source->number;
    // The caret points at the source's character, whose terminal column the line gives.
    d.caret = d.caret > 0 ? terminal_column(origin.source->text, d.column) : 0;
  } else if (d.line > static_cast<int>(bank_lines.size())) {
    d.line = lines.back().number;
  }
  return d;
}

}  // namespace

BuildResult build_bank(std::string_view source, const BuildOptions& options) {
  BuildResult result;
  if (source.substr(0, 3) == "\xEF\xBB\xBF") source.remove_prefix(3);
  if (looks_like_bank(source)) {
    result.diagnostics.push_back(wrong_kind_of_file(true));
    return result;
  }
  const std::vector<SourceLine> lines = source_lines(source);
  if (lines.empty()) {
    Diagnostic d;
    d.code = "empty-source";
    d.line = 1;
    d.column = 1;
    d.message = {"the source holds no line", "ソースに行がひとつもありません"};
    result.diagnostics.push_back(d);
    return result;
  }
  // Each source line in Shift-JIS, as one bank line or as the lines it wraps into.
  bool converted = true;
  std::vector<BankLineOrigin> bank_lines;
  for (const SourceLine& line : lines) {
    std::vector<WrapUnit> units;
    std::vector<WrappedLine> pieces;
    if (!convert_line(line, units, result.diagnostics) ||
        !bank_pieces(line, units, options.wrap, pieces, result.diagnostics)) {
      converted = false;
      continue;
    }
    for (WrappedLine& piece : pieces) {
      bank_lines.push_back(padded_line(line, std::move(piece), pieces.size() > 1));
      result.bank += bank_lines.back().bytes;
      result.bank += "\r\n";
    }
  }
  if (!converted) {
    sort_by_place(result.diagnostics);
    return result;
  }
  // The bank's own findings, placed at the source's lines and characters.
  CheckResult check = check_bank(result.bank);
  for (Diagnostic& d : check.diagnostics) {
    result.diagnostics.push_back(placed_at_source(std::move(d), bank_lines, lines));
  }
  sort_by_place(result.diagnostics);
  result.ok = count_severity(result.diagnostics, Severity::error) == 0;
  return result;
}

}  // namespace drel_bank
