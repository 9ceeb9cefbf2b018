// The drill's reading of a bank, done again on the host with every finding reported: the index
// the drill would build, the faults it would refuse and the problems it would let pass.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "tools/drel_bank/bank_lines.h"
#include "tools/drel_bank/diagnostic.h"

namespace drel_bank {

// The drill's QuestionBank: per question the variants in file order, each with the line number
// of its header, its answer and its line count (separator line minus header line, 0 while no
// separator has closed it).
struct BankIndex {
  std::string title;
  std::array<int, question_count> variant_count{};
  std::array<std::array<int, max_variants>, question_count> start_line{};
  std::array<std::array<int, max_variants>, question_count> answer{};
  std::array<std::array<int, max_variants>, question_count> line_count{};
};

struct CheckResult {
  BankText text;
  BankIndex index;
  std::vector<Diagnostic> diagnostics;  // ordered by line
  int errors() const { return count_severity(diagnostics, Severity::error); }
  int warnings() const { return count_severity(diagnostics, Severity::warning); }
};

CheckResult check_bank(std::string_view file);

// check_bank as `drel-bank check` reports a file: a bank source given in a bank's place is one
// error that says what it is ("wrong-file") instead of one on every line. The result's text
// keeps the file that it is given (no copy of a large bank).
CheckResult check_bank_file(std::shared_ptr<const std::string> file);

}  // namespace drel_bank
