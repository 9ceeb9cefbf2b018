/*
 * Rewrites a bank line by line into a new string. split_bank cuts the input, and fix_bank then
 * trims, fills or redraws a line where needed and ends it with CR LF, counting the changes as it
 * goes. A line it cannot repair becomes a diagnostic and is left out of the new bank, so out.bank
 * is whole only when out.ok is true.
 */
#include "tools/drel_bank/bank_fix.h"

#include "tools/drel_bank/bank_lines.h"
#include "tools/drel_bank/shift_jis.h"

namespace drel_bank {

namespace {

// "--" followed by nothing but "-" and blanks: meant as a separator, which needs "-" at byte 40.
bool separator_meant(const std::string& bytes) {
  return bytes.size() >= 2 && bytes.compare(0, 2, "--") == 0 &&
         bytes.find_first_not_of("- ") == std::string::npos;
}

}  // namespace

FixResult fix_bank(std::string_view file) {
  FixResult out;
  const BankText text = split_bank(file);
  for (const BankLine& line : text.lines) {
    std::string bytes(line.bytes);
    ++out.lines;
    if (line.end != LineEnd::crlf) ++out.line_ends;
    if (bytes.size() > line_bytes) {
      // The search starts at index 40, the 41st byte: when it finds nothing but blanks, the cut
      // loses no text.
      if (bytes.find_first_not_of(' ', line_bytes) == std::string::npos) {
        bytes.resize(line_bytes);
        ++out.trimmed;
      } else if (!separator_meant(bytes)) {
        Diagnostic d;
        d.code = "line-too-long";
        d.line = line.number;
        d.column = static_cast<int>(line_bytes + 1);
        d.severity = Severity::error;
        d.message = {format("line is %zu bytes long: fix cannot choose where to break it "
                            "(shorten it, or let \"drel-bank build\" wrap the bank's source)",
                            bytes.size()),
                     format("行の長さが %zu バイトです: どこで折り返すかは fix では決められま"
                            "せん (短くするか、問題集のソースを \"drel-bank build\" で折り返し"
                            "てください)",
                            bytes.size())};
        d.excerpt = sjis_line_for_display(bytes);
        d.caret = d.column;
        out.diagnostics.push_back(std::move(d));
        continue;
      }
    }
    if (separator_meant(bytes) && !is_separator(bytes)) {
      // A line of "--" and 38 blanks already has 40 bytes, so it is redrawn in dashes but not
      // counted as padded.
      if (bytes.size() != line_bytes) ++out.padded;
      bytes.assign(line_bytes, '-');
    } else if (bytes.size() < line_bytes) {
      bytes.append(line_bytes - bytes.size(), ' ');
      ++out.padded;
    }
    out.bank += bytes;
    out.bank += "\r\n";
  }
  if (text.has_ctrl_z) out.bank += '\x1A';
  out.ok = out.diagnostics.empty();
  return out;
}

}  // namespace drel_bank
