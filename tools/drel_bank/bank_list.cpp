#include "tools/drel_bank/bank_list.h"

#include "tools/drel_bank/shift_jis.h"
#include "tools/drel_bank/variant_choice.h"

namespace drel_bank {

namespace {

std::string first_text_line(const CheckResult& bank, int q, int v) {
  const std::vector<std::string> lines = shown_text(bank, q, v);
  if (lines.empty()) return "";
  std::string shown = sjis_line_for_display(lines.front());
  while (!shown.empty() && shown.back() == ' ') shown.pop_back();
  return shown;
}

}  // namespace

std::string bank_list(const CheckResult& bank, Language language) {
  const bool ja = language == Language::japanese;
  // Every row starts with the same columns (39, or 29 in Japanese); the first lines of further
  // variants line up under the first one.
  const std::string indent(ja ? 29 : 39, ' ');
  std::string out = Text{"  Q  subject      variants  answers    first line of each variant\n",
                         " 問  科目  変種  正解        各変種の最初の行\n"}
                        .in(language);
  for (int q = 0; q < question_count; ++q) {
    const size_t qs = static_cast<size_t>(q);
    const int count = bank.index.variant_count[qs];
    // Appended and built in steps: GCC 12 at -O3 takes a literal joined to or assigned to the
    // string for an overlapping copy.
    std::string answers;
    for (int v = 0; v < count; ++v) {
      if (v) answers += ' ';
      answers += std::to_string(bank.index.answer[qs][static_cast<size_t>(v)]);
    }
    if (count == 0) answers = std::string(1, '-');
    const bool regulations = q < regulation_questions;
    std::string row =
        ja ? format("%3d  %s  %4d  %-9s   ", q + 1, regulations ? "法規" : "工学", count,
                    answers.c_str())
           : format("%3d  %-11s  %8d  %-9s  ", q + 1, regulations ? "regulations" : "engineering",
                    count, answers.c_str());
    if (answers.size() > 9) row += "\n" + indent;
    if (count == 0) {
      out += row + Text{"(no variant)\n", "(変種がありません)\n"}.in(language);
      continue;
    }
    for (int v = 0; v < count; ++v) {
      std::string text = first_text_line(bank, q, v);
      if (text.empty()) text = Text{"(no text)", "(本文なし)"}.in(language);
      out += (v == 0 ? row : indent) + format("%2d: ", v + 1) + text + "\n";
    }
  }
  return out;
}

}  // namespace drel_bank
