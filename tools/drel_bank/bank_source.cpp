#include "tools/drel_bank/bank_source.h"

#include "tools/drel_bank/bank_check.h"
#include "tools/drel_bank/bank_lines.h"
#include "tools/drel_bank/screen_glyphs.h"
#include "tools/drel_bank/shift_jis.h"

namespace drel_bank {

namespace {

// The line as written in the source: the padding that build puts back is left out.
std::string_view unpadded(const BankLine& line) {
  std::string_view b = line.bytes;
  if (line.number > 1 && is_separator(b)) {
    while (b.size() > 2 && b.back() == '-') b.remove_suffix(1);
  } else if (line.number > 1 && b.substr(0, 2) == "--") {
    // Build pads such a line with "-": it stays whole so that nothing is padded.
  } else {
    while (!b.empty() && b.back() == ' ') b.remove_suffix(1);
  }
  return b;
}

}  // namespace

SourceResult bank_to_source(std::string_view bank) {
  SourceResult result;
  CheckResult check = check_bank(bank);
  if (check.errors() > 0) {
    result.diagnostics = std::move(check.diagnostics);
    return result;
  }
  for (const BankLine& line : check.text.lines) {
    const std::string_view b = unpadded(line);
    size_t i = 0;
    while (i < b.size()) {
      const auto c = static_cast<unsigned char>(b[i]);
      const size_t n = cp932_lead(c) ? 2 : 1;
      const std::string_view ch = b.substr(i, n);
      std::optional<std::string> utf8;
      if (c >= 0x20 && c != 0x7F && ch.size() == n) utf8 = sjis_char_to_utf8(ch);
      const auto back = utf8 ? drill_code_of(*utf8) : std::nullopt;
      // An IBM-extension code comes back as the NEC-selected code of the same character, which
      // the drill shows as meant: check's warning about it says so.
      const bool shown_better =
          back && ch.size() == 2 && screen_form(ch).drawn == Drawn::ibm_extension;
      if (!utf8 || !back || (*back != ch && !shown_better)) {
        Diagnostic d;
        d.line = line.number;
        d.column = static_cast<int>(i + 1);
        d.excerpt = sjis_line_for_display(line.bytes);
        d.caret = d.column;
        d.code = utf8 ? "duplicate-code" : "no-utf8-form";
        if (utf8) {
          d.message = {format("this character has no UTF-8 form that builds back to the same "
                              "bytes (\"%s\" builds as another code)",
                              utf8->c_str()),
                       format("この文字は UTF-8 にすると同じバイトに戻りません (\"%s\" は別の"
                              "コードになります)",
                              utf8->c_str())};
        } else {
          d.message = {"these bytes have no UTF-8 form: edit the bank itself here",
                       "このバイトは UTF-8 にできません (問題集ファイルを直接直してください)"};
        }
        result.diagnostics.push_back(std::move(d));
        break;
      }
      result.source += *utf8;
      i += n;
    }
    result.source += '\n';
  }
  result.ok = count_severity(result.diagnostics, Severity::error) == 0;
  if (result.ok) {
    // The bank's warnings still hold for the source.
    for (Diagnostic& d : check.diagnostics) result.diagnostics.push_back(std::move(d));
    sort_by_place(result.diagnostics);
  }
  return result;
}

}  // namespace drel_bank
