// What the terminal key parser costs for a paste: 1 MiB of random bytes (escape sequences begun
// and never ended among them), taken in one read and in reads of 4 KiB:
//   build/default/tests/host/key_parser_benchmark
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "host/terminal/key_parser.h"

namespace {

std::string random_paste() {
  std::mt19937 random(12);
  std::uniform_int_distribution<int> byte(0, 255);
  std::string paste(1 << 20, '\0');
  for (char& c : paste) c = static_cast<char>(byte(random));
  return paste;
}

void parse_in_reads(benchmark::State& state) {
  const std::string paste = random_paste();
  const size_t read_size = static_cast<size_t>(state.range(0));
  std::vector<host::KeyCode> keys;
  for (auto _ : state) {
    host::KeyParser parser;
    keys.clear();
    for (size_t at = 0; at < paste.size(); at += read_size) {
      parser.feed(std::string_view(paste).substr(at, read_size), keys);
    }
    parser.timeout(keys);
    benchmark::DoNotOptimize(keys.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(paste.size()));
}
BENCHMARK(parse_in_reads)
    ->Name("BM_ParseRandomPaste")
    ->Arg(1 << 20)
    ->Arg(4096)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
