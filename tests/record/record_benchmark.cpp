// What the learner's record costs: one key of a long headless session with and without the
// observer that records every marked paper (appended and synced to a history file), and
// drel --progress over a history of 10,000 records (read, computed, printed as text).
//
//   build/default/tests/record/record_benchmark
#include <benchmark/benchmark.h>

#include <ctime>
#include <string>
#include <vector>

#include "host/program/program.h"
#include "host/record/bank_variants.h"
#include "host/record/paper_record.h"
#include "host/record/progress.h"
#include "host/record/recorder.h"
#include "machine/key_codes.h"
#include "machine/machine.h"
#include "tests/support/scripted_keys.h"
#include "tests/support/temp_folder.h"

namespace {

const std::string kSampleBank = std::string(DREL_SOURCE_DATA_DIR) + "/Drel.txt";

// Answers, moves, Help and (with `markings`) a marking every 16 keys, a new paper every 400,
// ended by ESC.
std::vector<uint16_t> session_keys(int count, bool markings) {
  // Only the thirteenth entry depends on `markings`, so both kinds of session have the same number
  // of keys and differ just in what that key does.
  const uint16_t cycle[] = {kKey1,
                            kKeyDown,
                            kKey2,
                            kKeyDown,
                            kKeyRight,
                            kKeyRight,
                            kKeyLeft,
                            kKeyUp,
                            kKeyHelp,
                            kKey3,
                            kKeyN,
                            kKey4,
                            markings ? kKeyF1 : kKey0,
                            kKeyB,
                            kKey0,
                            kKeyDown};
  std::vector<uint16_t> keys;
  // One place is kept for ESC, so the result has `count` keys. Since 399 % 16 is 15, each Tab
  // replaces the cycle's last Down and never a marking. For 3000 keys that makes 7 Tabs, at 399,
  // 799 and so on to 2799, and 187 places for F1.
  for (int i = 0; i < count - 1; ++i) keys.push_back(i % 400 == 399 ? kKeyTab : cycle[i % 16]);
  keys.push_back(kKeyEsc);
  return keys;
}

void BM_OneKeyOfALongSession(benchmark::State& state) {
  const bool recording = state.range(0) != 0;
  const bool markings = state.range(1) != 0;
  const int keys = 3000;
  // The folder outlives the iterations, so with recording on they all append to the same history
  // file, which grows as the benchmark runs.
  test_support::TempFolder folder;
  int records = 0;
  for (auto _ : state) {
    // The machine, the keys and the recorder are built anew inside the timed loop, so their setup
    // is part of the time spread over the 3000 keys.
    machine::MachineConfig config;
    config.program_dir = DREL_SOURCE_DATA_DIR;
    config.fixed_clock = machine::TimeOfDay{10, 20, 30, 0};
    machine::Machine m(config);
    test_support::ScriptedKeys host(session_keys(keys, markings));
    m.set_host(&host);
    record::Recorder recorder(folder.host_path("history.jsonl"), kSampleBank, "headless");
    // Built in both cases, so the two differ only in whether its observer is attached to the
    // machine.
    if (recording) m.set_observer(&recorder.observer());
    const int status = m.run([] { host::start_program(); });
    if (status != 0) state.SkipWithError("the session did not end with ESC");
    if (!recorder.error().empty()) state.SkipWithError(recorder.error().c_str());
    records += recorder.written();
  }
  // The sum over all iterations is divided by their number, which shows the papers written in one
  // session.
  state.counters["records"] = benchmark::Counter(records, benchmark::Counter::kAvgIterations);
  // A rate divides the keys by the elapsed time, and kInvert turns that into seconds per key:
  // 30000 keys in 3 seconds show as 100 microseconds.
  state.counters["per_key"] =
      benchmark::Counter(static_cast<double>(state.iterations() * keys),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// The product gives four runs. The first argument is range(0), recording, and the second is
// range(1), markings.
BENCHMARK(BM_OneKeyOfALongSession)
    ->ArgNames({"recording", "markings"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// A history of `count` papers of the sample bank, one every few hours, in examination mode.
std::string history_of(int count, const record::BankVariants& bank) {
  std::string text;
  // Counting back from now puts every paper in the past, the last one three hours ago. 10,000
  // papers reach back 1250 days.
  const int64_t start = static_cast<int64_t>(std::time(nullptr)) - int64_t{count} * 3 * 3600;
  for (int n = 0; n < count; ++n) {
    record::PaperRecord p;
    p.unix_time = start + int64_t{n} * 3 * 3600;
    p.time = record::format_iso_time(p.unix_time);
    p.bank_path = kSampleBank;
    p.bank_title = "Drel見本問題集";
    p.paper = "p-" + std::to_string(n);
    p.frontend = "terminal";
    for (int q = 0; q < 24; ++q) {
      record::QuestionRecord& r = p.questions[static_cast<size_t>(q)];
      const auto& variants = bank.questions[static_cast<size_t>(q)];
      // Spreads the papers over the variants and needs at least one per question. With three
      // variants, paper 1 shows question 1 in variant (7 + 0) % 3 = 1, stored as 2 because records
      // count from 1.
      const int v = (n * 7 + q) % static_cast<int>(variants.size());
      r.number = q + 1;
      r.variant = v + 1;
      r.variant_id = variants[static_cast<size_t>(v)].id;
      r.correct = variants[static_cast<size_t>(v)].answer;
      // One answer in three is wrong: the next choice after the correct one, with 4 wrapping to 1,
      // so it can't equal the correct answer.
      r.chosen = (n + q) % 3 == 0 ? (r.correct % 4) + 1 : r.correct;
      r.right = r.chosen == r.correct;
      (q < 12 ? p.regulations : p.engineering) += r.right ? 1 : 0;
    }
    // Any 12 questions in a row hold four wrong answers, so each paper scores exactly 8 and 8 and
    // passes.
    p.passed = p.regulations >= 8 && p.engineering >= 8;
    text += record::to_json_line(p);
  }
  return text;
}

void BM_ProgressOfARecord(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const record::BankVariants bank = *record::load_bank_variants(kSampleBank);
  test_support::TempFolder folder;
  // Written once before the loop, so making the history is not timed.
  const std::string path = folder.write("history.jsonl", history_of(count, bank)).string();
  for (auto _ : state) {
    record::History history;
    std::string error;
    if (!record::read_history_file(path, history, &error)) state.SkipWithError(error.c_str());
    // Loaded again in each iteration so that the time includes reading the bank as well as the
    // history.
    const record::BankVariants variants = *record::load_bank_variants(kSampleBank);
    const record::Progress progress =
        record::compute_progress(history, "", &variants, kSampleBank, std::time(nullptr));
    const std::string text = record::progress_text(progress, true);
    // Keeps the compiler from dropping the printing, whose result is not used otherwise.
    benchmark::DoNotOptimize(text.data());
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ProgressOfARecord)->ArgName("records")->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
