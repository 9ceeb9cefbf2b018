/*
 * Cuts a bank's bytes into numbered lines and reads single fields out of header lines. split_bank
 * walks from LF to LF over the text before the first Ctrl-Z, and the lines it returns are views
 * into the string that BankText holds. The tests and header readers further down take one such
 * line without its line end; header_question relies on is_header having accepted it.
 */
#include "tools/drel_bank/bank_lines.h"

namespace drel_bank {

BankText split_bank(std::shared_ptr<const std::string> whole) {
  BankText text;
  text.file = std::move(whole);
  // Taken from the string that text.file now owns, since `whole` has been moved from. The views
  // stay good while one copy of text.file lives.
  const std::string_view file = *text.file;
  size_t end = file.find('\x1A');
  if (end != std::string_view::npos) {
    text.has_ctrl_z = true;
    // Line ends and further Ctrl-Z bytes behind the first one do not count as text.
    text.text_after_ctrl_z = file.find_first_not_of("\r\n\x1A", end) != std::string_view::npos;
  } else {
    end = file.size();
  }
  const std::string_view body = file.substr(0, end);
  text.lines.reserve(body.size() / (line_bytes + 2) + 1);  // lines of a bank: 40 bytes, CR LF
  size_t pos = 0;
  int number = 0;
  while (pos < body.size()) {
    BankLine line;
    line.number = ++number;
    const size_t lf = body.find('\n', pos);
    if (lf == std::string_view::npos) {
      line.bytes = body.substr(pos);
      line.end = LineEnd::none;
      pos = body.size();
    } else if (lf > pos && body[lf - 1] == '\r') {
      line.bytes = body.substr(pos, lf - 1 - pos);
      line.end = LineEnd::crlf;
      pos = lf + 1;
    } else {
      line.bytes = body.substr(pos, lf - pos);
      line.end = LineEnd::lf;
      pos = lf + 1;
    }
    text.lines.push_back(line);
  }
  if (text.has_ctrl_z) {
    // The Ctrl-Z stands at the end of the last line when that line has no line end yet.
    if (!text.lines.empty() && text.lines.back().end == LineEnd::none) {
      text.ctrl_z_line = text.lines.back().number;
      // Columns count from 1: "abc" and then the Ctrl-Z gives column 4.
      text.ctrl_z_column = text.lines.back().bytes.size() + 1;
    } else {
      text.ctrl_z_line = number + 1;
      text.ctrl_z_column = 1;
    }
  }
  return text;
}

BankText split_bank(std::string_view file) {
  return split_bank(std::make_shared<const std::string>(file));
}

bool has_lf_line_end(std::string_view file) {
  // Without a Ctrl-Z, find gives npos and substr takes the whole file.
  const std::string_view body = file.substr(0, file.find('\x1A'));
  for (size_t lf = body.find('\n'); lf != std::string_view::npos; lf = body.find('\n', lf + 1)) {
    if (lf == 0 || body[lf - 1] != '\r') return true;
  }
  return false;
}

bool is_header(std::string_view line) {
  return line.size() >= 5 && line[0] == '?' && line[1] == 'Q' && line[4] == '.';
}

bool is_separator(std::string_view line) {
  return line.size() >= line_bytes && line[0] == '-' && line[1] == '-' &&
         line[line_bytes - 1] == '-';
}

int header_question(std::string_view line) {
  // atoi over the two bytes: white space skipped, an optional sign, then digits.
  size_t i = 2;
  // " 7" gives 7, "1x" gives 1 and "-3" gives -3, so the result can lie outside 1 to
  // question_count.
  const size_t end = 4;
  auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  while (i < end && space(line[i])) ++i;
  bool negative = false;
  if (i < end && (line[i] == '+' || line[i] == '-')) negative = line[i++] == '-';
  int value = 0;
  while (i < end && line[i] >= '0' && line[i] <= '9') value = value * 10 + (line[i++] - '0');
  return negative ? -value : value;
}

int header_answer(std::string_view line) {
  // A header without a sixth byte gives -48, as a NUL there would.
  if (line.size() < 6) return -'0';
  return static_cast<unsigned char>(line[5]) - '0';
}

}  // namespace drel_bank
