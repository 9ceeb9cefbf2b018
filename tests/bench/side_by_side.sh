#!/usr/bin/env bash
# Builds an earlier commit of this repository and the working tree the same way (plain cmake,
# RelWithDebInfo), then measures both on the same files, one after the other in one run:
#   - drel-bank check of a bank of 32,767 lines (the largest the drill reads);
#   - the drill's extra load time of that bank: drel --keys=esc on it, less the same on the
#     sample bank;
#   - one key of a headless session: drill_benchmark's BM_OneKeyOfALongSession (per_key);
#   - start-up: drel --version.
# Times are medians of hyperfine runs (and of the benchmark's repetitions); with valgrind
# installed, callgrind's instruction counts of the same runs follow, which a loaded machine does
# not disturb. The last column is now / then.
#
#   tests/bench/side_by_side.sh [-j JOBS] [-r RUNS] [-k DIR] [--no-callgrind] COMMIT
#
# COMMIT is built in a temporary git worktree; -k DIR keeps the worktree and both builds in DIR,
# where a later run with the same DIR finds them and only rebuilds what changed.
set -euo pipefail

usage() {
  sed -n '2,16p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
}

jobs=6
runs=30
keep=
callgrind=1
commit=
while [ $# -gt 0 ]; do
  case $1 in
    -j) jobs=${2:?}; shift 2 ;;
    -r) runs=${2:?}; shift 2 ;;
    -k) keep=${2:?}; shift 2 ;;
    --no-callgrind) callgrind=; shift ;;
    -h | --help) usage ;;
    -*) echo "side_by_side.sh: unknown option $1" >&2; usage ;;
    *) [ -z "$commit" ] || usage; commit=$1; shift ;;
  esac
done
[ -n "$commit" ] || usage
for tool in git cmake hyperfine awk; do
  command -v "$tool" >/dev/null || { echo "side_by_side.sh: $tool is not installed" >&2; exit 2; }
done
command -v valgrind >/dev/null || callgrind=

tree=$(git -C "$(dirname "$0")" rev-parse --show-toplevel)
then_hash=$(git -C "$tree" rev-parse --short "$commit^{commit}")
now_hash=$(git -C "$tree" rev-parse --short HEAD)
git -C "$tree" diff --quiet HEAD -- || now_hash="$now_hash+"

if [ -n "$keep" ]; then
  mkdir -p "$keep"
  work=$(cd "$keep" && pwd)
else
  work=$(mktemp -d "${TMPDIR:-/tmp}/drel-side-by-side.XXXXXX")
fi
src_then=$work/src-$then_hash
cleanup() {
  if [ -z "$keep" ]; then
    git -C "$tree" worktree remove --force "$src_then" 2>/dev/null || true
    rm -rf "$work"
  fi
}
trap cleanup EXIT

# ---- the two builds ----
if [ ! -d "$src_then" ]; then
  git -C "$tree" worktree add --quiet --detach "$src_then" "$then_hash"
fi
build() {  # source folder, build folder
  echo "building $1 in $2" >&2
  cmake -S "$1" -B "$2" -DCMAKE_BUILD_TYPE=RelWithDebInfo >"$2.log" 2>&1 &&
    cmake --build "$2" -j "$jobs" --target drel drel-bank drill_benchmark >>"$2.log" 2>&1 ||
    { echo "side_by_side.sh: the build failed; see $2.log" >&2; exit 1; }
}
build "$src_then" "$work/build-then"
build "$tree" "$work/build-now"

# ---- the bank: the sample bank's variants repeated to 32 of every question, then comment lines
# of its text up to 32,767 lines, every line 40 bytes and CR LF as the drill reads them ----
bank=$work/large.txt
LC_ALL=C awk 'BEGIN { RS = "\r\n"; ORS = "\r\n" }
  NR == 1 { title = $0; next }
  /^\?Q/ { q = substr($0, 3, 2) + 0; n[q]++; k = q SUBSEP n[q]; len[k] = 0; in_v = 1 }
  in_v { line[k, ++len[k]] = $0; if (/^--/) in_v = 0; else if (!/^\?Q/) text[++nt] = $0 }
  END {
    print title; out = 1
    for (v = 0; v < 32; v++)
      for (q = 1; q <= 24; q++) {
        k = q SUBSEP (v % n[q] + 1)
        for (i = 1; i <= len[k]; i++) { print line[k, i]; out++ }
      }
    for (i = 0; out < 32767; i++) { print text[i % nt + 1]; out++ }
  }' "$tree/data/Drel.txt" >"$bank"

# The keys of one measured session: the benchmark's cycle of answers, moves, reveals, markings
# and new papers, 300 keys ended by ESC.
cycle=(1 down 2 down right right left up help 3 n 4 f1 b 0 down)
keys=
for ((i = 0; i < 299; i++)); do keys+="${cycle[i % 16]},"; done
keys+=esc
key_count=300

# ---- measuring ----
median_ms() {  # command...: the median of hyperfine's runs, in ms
  local csv=$work/hyperfine.csv
  hyperfine -N -w 3 -r "$runs" --export-csv "$csv" "$*" >/dev/null 2>&1 ||
    { echo "side_by_side.sh: failed: $*" >&2; exit 1; }
  awk -F, 'NR == 2 { printf "%.3f", $4 * 1000 }' "$csv"
}
instructions() {  # command...: what callgrind counts
  local out=$work/callgrind.out
  valgrind --tool=callgrind --callgrind-out-file="$out" "$@" >/dev/null 2>"$out.log" || true
  awk '/^summary:|^totals:/ { print $2; exit }' "$out"
}
per_key_us() {  # drill_benchmark: the median per_key of five repetitions, in µs
  "$1" --benchmark_filter=BM_OneKeyOfALongSession --benchmark_repetitions=5 \
    --benchmark_format=json 2>/dev/null |
    awk '/"aggregate_name": "median"/ { median = 1 } median && /"per_key"/ {
           gsub(/[ ,]/, ""); split($0, kv, ":"); printf "%.2f", kv[2] * 1e6; exit }'
}

declare -A result
for side in then now; do
  b=$work/build-$side
  drel=$b/host/drel
  bank_tool=$b/tools/drel_bank/drel-bank
  echo "measuring $side" >&2
  result[check,$side]=$(median_ms "$bank_tool" check "$bank")
  large=$(median_ms "$drel" --keys=esc "/F$bank")
  sample=$(median_ms "$drel" --keys=esc)
  result[load,$side]=$(awk -v a="$large" -v b="$sample" 'BEGIN { printf "%.3f", a - b }')
  result[key,$side]=$(per_key_us "$b/tests/drill/drill_benchmark")
  result[start,$side]=$(median_ms "$drel" --version)
  if [ -n "$callgrind" ]; then
    result[check_ir,$side]=$(instructions "$bank_tool" check "$bank")
    large=$(instructions "$drel" --keys=esc "/F$bank")
    sample=$(instructions "$drel" --keys=esc)
    result[load_ir,$side]=$((large - sample))
    session=$(instructions "$drel" "--keys=$keys" "/F$bank")
    result[key_ir,$side]=$(((session - large) / (key_count - 1)))
    result[start_ir,$side]=$(instructions "$drel" --version)
  fi
done

# ---- the table ----
load=$(awk '{ print $1 }' /proc/loadavg 2>/dev/null || echo "?")
echo
echo "then: $then_hash   now: $now_hash   (RelWithDebInfo, $(c++ --version | head -1))"
echo "machine: $(nproc) cores, load average $load; times are medians of $runs runs"
echo "bank: $(wc -l <"$bank") lines, $(wc -c <"$bank") bytes"
echo
row() {  # label, key, unit
  awk -v label="$1" -v unit="$3" -v a="${result[$2,then]:-}" -v b="${result[$2,now]:-}" 'BEGIN {
    if (a == "" || b == "") exit
    ratio = a > 0 ? sprintf("%.2f", b / a) : "-"
    printf "%-58s %12s %12s %8s\n", label " (" unit ")", a, b, ratio }'
}
printf "%-58s %12s %12s %8s\n" "measure" "then" "now" "now/then"
row "drel-bank check of the bank" check ms
row "the drill's extra load time of the bank" load ms
row "one headless key, drill_benchmark per_key" key "µs"
row "start-up, drel --version" start ms
if [ -n "$callgrind" ]; then
  row "drel-bank check of the bank" check_ir instructions
  row "the drill's extra load of the bank" load_ir instructions
  row "one headless key, drel --keys ($key_count keys)" key_ir instructions
  row "start-up, drel --version" start_ir instructions
fi
