#!/usr/bin/env bash
# How long drel takes to start and end, and how many libraries the dynamic loader brings in:
# runs `drel --version` many times and prints the time of one run.
#   tests/host/startup_time.sh [DREL] [RUNS]
set -euo pipefail
drel=${1:-build/default/host/drel}
runs=${2:-500}
libraries=$(LD_DEBUG=libs "$drel" --version 2>&1 >/dev/null | grep -c 'calling init:' || true)
start=$(date +%s%N)
for ((i = 0; i < runs; i++)); do "$drel" --version >/dev/null; done
end=$(date +%s%N)
awk -v ns=$((end - start)) -v n="$runs" -v libs="$libraries" \
  'BEGIN { printf "drel --version: %.2f ms a run (%d runs), %d libraries initialised\n", ns / n / 1e6, n, libs }'
