// drel-bank's rules on any bytes, read both as a bank and as a bank source. Properties: a bank
// that gives a source builds back from it byte for byte, and a source that builds gives a bank
// that round-trips the same way.
#include <cstdlib>
#include <string>
#include <string_view>

#include "bank_build.h"
#include "bank_check.h"
#include "bank_source.h"
#include "diagnostic.h"

namespace {

void print_all(const std::vector<drel_bank::Diagnostic>& diagnostics) {
  for (const auto& d : diagnostics) {
    for (auto language : {drel_bank::Language::english, drel_bank::Language::japanese}) {
      volatile size_t n = drel_bank::format_diagnostic("bank.txt", d, language).size();
      (void)n;
    }
  }
}

// The bank gives a source only when building that source gives the bank again.
void expect_round_trip(std::string_view bank) {
  const drel_bank::SourceResult source = drel_bank::bank_to_source(bank);
  print_all(source.diagnostics);
  if (!source.ok) return;
  const drel_bank::BuildResult rebuilt = drel_bank::build_bank(source.source);
  if (!rebuilt.ok || rebuilt.bank != bank) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);

  const drel_bank::CheckResult check = drel_bank::check_bank(input);
  print_all(check.diagnostics);
  expect_round_trip(input);

  const drel_bank::BuildResult built = drel_bank::build_bank(input);
  print_all(built.diagnostics);
  if (built.ok) {
    // A bank built without error is one the drill reads without error.
    if (drel_bank::check_bank(built.bank).errors() != 0) std::abort();
    expect_round_trip(built.bank);
  }
  return 0;
}
