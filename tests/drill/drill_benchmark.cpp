// How long the drill takes on the emulated machine: indexing the largest bank the format allows
// (32767 lines) against a plain fgets read of the same file through the same C runtime, and the
// cost of one key in a headless run of a few thousand keys.
//
//   build/default/tests/drill/drill_benchmark
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "crt/startup.h"
#include "crt/stdio.h"
#include "drill/bank_path.h"
#include "drill/driver.h"
#include "drill/question_bank.h"
#include "drill/text_file_slots.h"
#include "machine/key_codes.h"
#include "machine/machine.h"
#include "tests/drill/fixture_bank.h"
#include "tests/support/scripted_keys.h"

namespace {

using drill_test::BankBuilder;
using drill_test::TempDir;

// Carries the benchmark's state into the program mains, whose argc/argv signature has no room for
// it; run_on_machine sets it before the run and clears it afterwards.
benchmark::State* g_state = nullptr;

// Built on the first call and shared by later ones. 32 variants of 24 questions take 8 lines each
// (header, six text lines, separator), 6144 in all; with the title that is 6145, and comment lines
// fill the rest up to 32767.
const TempDir& largest_bank() {
  static TempDir* dir = [] {
    auto* d = new TempDir;
    BankBuilder b("最大の問題集");
    for (int v = 0; v < 32; ++v) {
      for (int q = 1; q <= 24; ++q) {
        b.variant(q, static_cast<char>('1' + (v + q) % 4),
                  {"問題文の一行目", "問題文の二行目", "1. 選択肢", "2. 選択肢", "3. 選択肢",
                   "4. 選択肢"});
      }
    }
    while (b.lines() < 32767) b.line("コメント行");
    d->write("Drel.txt", b.bytes());
    return d;
  }();
  return *dir;
}

// Slots and path are set up once, outside the timed loop; each iteration then covers a load and
// the closing of the files.
int index_main(int, char**) {
  init_text_files();
  set_bank_path("A:\\Drel.txt");
  for (auto _ : *g_state) {
    if (load_question_bank() != 0) g_state->SkipWithError("the bank did not load");
    close_all_text_files();
    // Puts the line length back, so that every later load starts from the same value.
    text_line_length = 1024;
  }
  return 0;
}

// The baseline. Text mode turns CR LF into '\n', so a bank line needs 40 + 1 bytes and the
// terminating NUL.
int plain_read_main(int, char**) {
  char line[kBankLineStride];
  for (auto _ : *g_state) {
    crt::FILE* f = crt::fopen("A:\\Drel.txt", "rt");
    long lines = 0;
    while (crt::fgets(line, kBankLineStride, f) != nullptr) ++lines;
    crt::fclose(f);
    benchmark::DoNotOptimize(lines);
  }
  return 0;
}

// The timed loop runs inside main_function, so building the bank and the machine stays out of the
// measurement.
void run_on_machine(benchmark::State& state, crt::ProgramMain main_function,
                    std::vector<uint16_t> keys = {}) {
  machine::MachineConfig config;
  config.program_dir = largest_bank().path().string();
  machine::Machine m(config);
  test_support::ScriptedKeys host(std::move(keys));
  m.set_host(&host);
  g_state = &state;
  // Being static, it can be used by the lambda without a capture. The assignment stands apart
  // because an initializer would run only once and keep the first benchmark's main.
  static crt::ProgramMain current = nullptr;
  current = main_function;
  m.run([] { crt::start(current); });
  g_state = nullptr;
}

void BM_IndexLargestBank(benchmark::State& state) {
  run_on_machine(state, index_main);
  state.SetItemsProcessed(state.iterations() * 32767);
}
BENCHMARK(BM_IndexLargestBank)->Unit(benchmark::kMillisecond);

void BM_PlainReadOfTheSameBank(benchmark::State& state) {
  run_on_machine(state, plain_read_main);
  state.SetItemsProcessed(state.iterations() * 32767);
}
BENCHMARK(BM_PlainReadOfTheSameBank)->Unit(benchmark::kMillisecond);

// A session of answers, moves, reveals, markings and new papers, ended by ESC.
std::vector<uint16_t> session_keys(int count) {
  const uint16_t cycle[] = {kKey1,    kKeyDown, kKey2,    kKeyDown, kKeyRight, kKeyRight,
                            kKeyLeft, kKeyUp,   kKeyHelp, kKey3,    kKeyN,     kKey4,
                            kKeyF1,   kKeyB,    kKey0,    kKeyDown};
  std::vector<uint16_t> keys;
  for (int i = 0; i < count - 1; ++i) {
    // Position 399 falls on the cycle's last key (399 % 16 = 15), so Tab replaces a kKeyDown
    // there. A count of 3000 gives 7 Tabs and, with the final ESC, exactly 3000 keys.
    keys.push_back(i % 400 == 399 ? kKeyTab : cycle[i % 16]);
  }
  keys.push_back(kKeyEsc);
  return keys;
}

int session_main(int argc, char** argv) {
  return drel_main(argc, argv);
}

// Each iteration runs a whole session on a new machine, so the start-up cost is spread over the
// keys.
void BM_OneKeyOfALongSession(benchmark::State& state) {
  const int keys = static_cast<int>(state.range(0));
  for (auto _ : state) {
    machine::MachineConfig config;
    config.program_dir = largest_bank().path().string();
    // A fixed clock keeps the random draw, and so the work, the same in each iteration.
    config.fixed_clock = machine::TimeOfDay{10, 20, 30, 0};
    machine::Machine m(config);
    test_support::ScriptedKeys host(session_keys(keys));
    m.set_host(&host);
    const int status = m.run([] { crt::start(session_main); });
    if (status != 0) state.SkipWithError("the session did not end with ESC");
  }
  state.SetItemsProcessed(state.iterations() * keys);
  // The inverted rate is seconds per key: 3000 keys in 6 ms would show as 2 µs.
  state.counters["per_key"] =
      benchmark::Counter(static_cast<double>(state.iterations() * keys),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_OneKeyOfALongSession)->Arg(3000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
