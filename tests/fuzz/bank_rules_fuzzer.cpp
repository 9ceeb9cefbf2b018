// drel-bank's rules on any bytes, read both as a bank and as a bank source, with every finding
// formatted in both languages, as text and as JSON, and the list of a bank the drill reads; the
// first (empty) input also runs the sources that "drel-bank new" writes.
// Properties: a bank that gives a source builds back from it (without wrapping) byte for byte,
// but for IBM-extension codes, which come back as the NEC-selected codes of the same characters;
// a source that builds gives a bank that the drill reads without error and that round-trips the
// same way; and a source that builds without wrapping builds to the same bank with it. `fix`
// gives a bank without line-end or line-length faults, which it leaves as it is; a definition
// file that gives a UTF-8 source builds back from it to a file that gives the same source.
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tools/drel_bank/bank_build.h"
#include "tools/drel_bank/bank_check.h"
#include "tools/drel_bank/bank_fix.h"
#include "tools/drel_bank/bank_list.h"
#include "tools/drel_bank/bank_source.h"
#include "tools/drel_bank/bank_template.h"
#include "tools/drel_bank/definition_check.h"
#include "tools/drel_bank/definition_source.h"
#include "tools/drel_bank/diagnostic.h"
#include "tools/drel_bank/screen_glyphs.h"
#include "tools/drel_bank/shift_jis.h"

namespace {

constexpr drel_bank::Language kLanguages[] = {drel_bank::Language::english,
                                              drel_bank::Language::japanese};

void print_all(const std::vector<drel_bank::Diagnostic>& diagnostics) {
  if (diagnostics.empty()) return;
  for (auto language : kLanguages) {
    for (const auto& d : diagnostics) {
      volatile size_t n = drel_bank::format_diagnostic("bank.txt", d, language).size();
      (void)n;
    }
    volatile size_t n = drel_bank::diagnostics_json({{"bank.txt", diagnostics}}, language).size() +
                        drel_bank::count_by_kind(diagnostics, language).size();
    (void)n;
  }
}

// The bank as building its source gives it back: every IBM-extension code (which the drill
// shows as two single-byte characters) replaced by the code the drill shows the character as.
std::string as_built_back(std::string_view bank) {
  std::string out;
  out.reserve(bank.size());
  for (size_t i = 0; i < bank.size();) {
    const auto c = static_cast<unsigned char>(bank[i]);
    if (drel_bank::cp932_lead(c) && i + 1 < bank.size()) {
      const std::string_view pair = bank.substr(i, 2);
      const drel_bank::ScreenForm form = drel_bank::screen_form(pair);
      out +=
          form.drawn == drel_bank::Drawn::ibm_extension ? std::string_view(form.replacement) : pair;
      i += 2;
    } else {
      out += bank[i++];
    }
  }
  return out;
}

// The bank gives a source only when building that source gives the bank again.
void expect_round_trip(std::string_view bank) {
  const drel_bank::SourceResult source = drel_bank::bank_to_source(bank);
  print_all(source.diagnostics);
  if (!source.ok) return;
  // Each line of the source is one line of the bank: nothing needs wrapping.
  const drel_bank::BuildResult rebuilt = drel_bank::build_bank(source.source, {.wrap = false});
  if (!rebuilt.ok || rebuilt.bank != as_built_back(bank)) std::abort();
  // What the source gives back is a bank of the drill's own codes, which gives the same source.
  const drel_bank::SourceResult again = drel_bank::bank_to_source(rebuilt.bank);
  if (!again.ok || again.source != source.source) std::abort();
}

void fuzz_one(std::string_view input) {
  const drel_bank::CheckResult check = drel_bank::check_bank(input);
  print_all(check.diagnostics);
  if (check.errors() == 0) {
    for (auto language : kLanguages) {
      volatile size_t n = drel_bank::bank_list(check, language).size();
      (void)n;
    }
  }
  expect_round_trip(input);

  const drel_bank::BuildResult built = drel_bank::build_bank(input);
  print_all(built.diagnostics);
  if (built.ok) {
    // A bank built without error is one the drill reads without error.
    if (drel_bank::check_bank(built.bank).errors() != 0) std::abort();
    expect_round_trip(built.bank);
  }
  // Without wrapping a source builds only when no line needs it, and then to the same bank.
  const drel_bank::BuildResult strict = drel_bank::build_bank(input, {.wrap = false});
  if (strict.ok && (!built.ok || strict.bank != built.bank)) std::abort();

  const drel_bank::FixResult fixed = drel_bank::fix_bank(input);
  print_all(fixed.diagnostics);
  if (fixed.ok) {
    for (const drel_bank::Diagnostic& d : drel_bank::check_bank(fixed.bank).diagnostics) {
      if (d.code == "lf-line-end" || d.code == "line-length" || d.code == "empty-line") {
        std::abort();
      }
    }
    if (drel_bank::fix_bank(fixed.bank).bank != fixed.bank) std::abort();
  }

  print_all(drel_bank::check_definitions(input));
  const drel_bank::DefinitionText source = drel_bank::definitions_to_source(input);
  print_all(source.diagnostics);
  if (source.ok) {
    const drel_bank::DefinitionText back = drel_bank::build_definitions(source.bytes);
    print_all(back.diagnostics);
    if (!back.ok || drel_bank::definitions_to_source(back.bytes).bytes != source.bytes) {
      std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) {
    // libFuzzer's first input: the sources that "drel-bank new" writes, which build as they are.
    for (auto language : kLanguages) {
      const std::string source = drel_bank::bank_template(language);
      if (!drel_bank::build_bank(source).ok) std::abort();
      fuzz_one(source);
    }
  }
  fuzz_one(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
