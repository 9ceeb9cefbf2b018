#!/usr/bin/env bash
# Runs the libFuzzer targets of the fuzz preset (build/fuzz) for a fixed time each, on seed
# corpora made from the test fixtures, and fails when any of them finds a crash, a leak or a
# timeout. CI runs it briefly; a long campaign is the same run with more time and workers.
#
#   tests/fuzz/run_fuzzers.sh [-t SECONDS] [-w WORKERS] [-p PARALLEL] [-o FOLDER] [-b BIN]
#                             [TARGET...]
#
#   -t  seconds each target runs (default 40)
#   -w  worker processes per target (libFuzzer's -fork; default 1)
#   -p  targets run at the same time (default: all)
#   -o  folder for corpora, findings and logs (default build/fuzz/runs); a corpus kept there
#       grows from one run to the next
#   -b  folder of the fuzzer binaries (default build/fuzz/tests/fuzz; a copy of them lets a
#       campaign go on while the tree is rebuilt)
#   TARGET  bank_rules key_parser terminal_answers key_script definitions console drill (default: all)
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
seconds=40 workers=1 parallel=0 out=build/fuzz/runs bin=build/fuzz/tests/fuzz
while getopts "t:w:p:o:b:" opt; do
  case $opt in
    t) seconds=$OPTARG ;;
    w) workers=$OPTARG ;;
    p) parallel=$OPTARG ;;
    o) out=$OPTARG ;;
    b) bin=$OPTARG ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(bank_rules key_parser terminal_answers key_script definitions console drill)
[ "$parallel" -gt 0 ] || parallel=${#targets[@]}
mkdir -p "$out"
out=$(cd "$out" && pwd)
bin=$(cd "$bin" && pwd)

marker=$'\n--8<--\n'
seed() {  # seed TARGET NAME CONTENT
  mkdir -p "$out/seeds/$1"
  printf '%s' "$3" > "$out/seeds/$1/$2"
}
make_seeds() {
  rm -rf "$out/seeds"
  local f n=0
  for f in data/Drel.txt data/Drel.src.txt tests/e2e/banks/*.bank; do
    mkdir -p "$out/seeds/bank_rules"
    cp "$f" "$out/seeds/bank_rules/$(basename "$f")"
  done
  head -c 2048 data/Drel.txt > "$out/seeds/bank_rules/sample_head"
  head -n 40 data/Drel.src.txt > "$out/seeds/bank_rules/sample_source_head"
  # The sources "drel-bank new" writes, in both languages (its first 2 KB: see -max_len below).
  local bank_tool=$root/build/fuzz/tools/drel_bank/drel-bank
  if [ -x "$bank_tool" ]; then
    LC_ALL=C "$bank_tool" new "$out/seeds/bank_rules/template_en" > /dev/null
    LC_ALL=ja_JP.UTF-8 "$bank_tool" new "$out/seeds/bank_rules/template_ja" > /dev/null
  fi

  seed key_parser arrows $'\e[A\e[B\e[C\e[D'
  seed key_parser function_keys $'\eOP\eOQ\e[15~\e[24~\xfe\e'
  seed key_parser terminfo $'\e[11~\n\e[11~a\xff\e[1;5A'
  seed key_parser text $'1 2\t\x7fabc\xc3\xa9\r'
  seed key_parser answers $'\e_Gi=31;EINVAL:bad\xfeq\e[?62;4\xfe\e[12;40R\ePabc\e[?62;c'
  # A line of the size (columns, rows, pixels across and down) and the request, then answers.
  seed terminal_answers xterm $'80 25 0 0 0\n\e[?1;0;16S\e[?2;0;1000;1000S\e[6;20;10t\e[4;500;800t\e[?63;1;2;4;6;9;15;22c'
  seed terminal_answers kitty $'80 25 1280 800 0\n\e_Gi=31;OK\e\\\xff\e[6;16;8t\e[?62;c'
  seed terminal_answers huge $'80 25 65535 65535 2\n\e[6;99999;99999t\e[?2;0;1;1S\e[?62;4c'
  seed terminal_answers broken $'80 25 640 400 0\n\e_Gi=31;EINVAL:bad\e[?62;4\xff\ePx\e[?62;4c'

  while IFS= read -r line; do
    n=$((n + 1))
    seed key_script "scenario_$n" "${line#keys: }"
  done < <(grep -h '^keys:' tests/e2e/scenarios/*.scenario | sort -u)
  seed key_script codes '0x3420, dump, 0x001B'

  local zt program
  zt=$(cat data/ZT.def)
  program=$'LINE_COLOR 7+\r\nBACK_COLOR_R 15\r\nB+\r\nDF+\r\n'
  seed definitions sample "$zt$marker$program$marker/D$marker"$'LINE_COLOR\nB+\nDF+\nBACK_COLOR_G'
  seed definitions lines $'LINE_COLOR\t12\r\nG-\r\n  B+ ; click\nBACK_COLOR_R 40000'"$marker$marker/G$marker"$'LINE_COLOR\nG-'

  seed console text $'\x00Drel> \x96\xe2\x91\xe8\x8f\x57\x83\x65\x83\x4c\x83\x58\x83\x67\r\n'
  seed console escapes $'\x01\e[2J\e[1;1H\e[7mA\e[0m\e[>1h\e[5;10f\x82\xa0\e[K\e[s\e[3A\e[u\e[>1l\x1a'
  seed console rows $'\x00'"$(printf 'line %02d\r\n' $(seq 1 30))"

  local keys=$'\x00\x06\x08\xef\x01\x08\x02\x08\x03\x0a\xef\x0d\x13\x0d\x0b\x16\x17\xef\x15\x16'
  for f in data/Drel.txt tests/e2e/banks/five_variants.bank tests/e2e/banks/header_faults.bank; do
    seed drill "$(basename "$f")" "$marker$(cat "$f")$marker$zt$marker$marker$keys"
  done
  seed drill switches "/Q3 /D$marker$(cat data/Drel.txt)$marker$zt$marker$program$marker$keys"
  seed drill practice "/Q2 /G$marker$(cat data/Drel.txt)$marker$marker$marker"$'\x13\x14\xef\x12\xef\x15\x0b\xef'
  seed drill no_bank "/Fmissing.txt$marker$marker$marker$marker"$'\xef\x09'
}
make_seeds

run_one() {  # run_one TARGET: prints one line of figures, fails on a finding
  local t=$1 logs="$out/logs/$1"
  local options=()
  rm -rf "$logs"
  mkdir -p "$out/corpus/$t" "$out/findings" "$logs"
  [ -f "$root/tests/fuzz/$t.dict" ] && options+=(-dict="$root/tests/fuzz/$t.dict")
  # Several workers: independent processes over the one corpus folder, each logging to
  # fuzz-N.log in the target's log folder.
  [ "$workers" -gt 1 ] && options+=(-jobs="$workers" -workers="$workers")
  # The bank rules cost about 2 us a byte: longer banks (the sample's 27 KB) are cut, as 2 KB
  # holds every kind of line many times over.
  [ "$t" = bank_rules ] && options+=(-max_len=2048)
  local status=0
  (cd "$logs" && "$bin/${t}_fuzzer" "$out/corpus/$t" "$out/seeds/$t" "${options[@]}" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2560 -close_fd_mask=3 \
    -print_final_stats=1 -artifact_prefix="$out/findings/$t-" > "$logs/run.log" 2>&1) || status=$?
  # A worker that finds something stops with its finding written; the others run on.
  ls "$out/findings/$t-"* > /dev/null 2>&1 && [ $status -eq 0 ] && status=1
  # The figures: from the workers' logs (run.log repeats them), or from run.log alone.
  local execs cov figures=("$logs"/fuzz-*.log)
  [ -e "${figures[0]}" ] || figures=("$logs/run.log")
  execs=$(cat "${figures[@]}" | grep -E '^stat::number_of_executed_units:' |
          awk '{s += $2} END {print s + 0}')
  cov=$(cat "${figures[@]}" | sed -nE 's/^#[0-9]+.*cov: ([0-9]+).*/\1/p' | sort -n | tail -n 1)
  printf '%-12s executions %-10s coverage %-6s corpus %s%s\n' "$t" "$execs" "${cov:-?}" \
    "$(ls "$out/corpus/$t" | wc -l)" "$([ $status -eq 0 ] || echo "  FAILED (status $status): see $logs")"
  return $status
}
export -f run_one
export root bin out seconds workers

status=0
printf '%s\n' "${targets[@]}" | xargs -P "$parallel" -I{} bash -c 'run_one {}' || status=$?
if [ $status -ne 0 ] || ls "$out"/findings/* > /dev/null 2>&1; then
  echo "run_fuzzers: findings in $out/findings" >&2
  exit 1
fi
