#!/usr/bin/env bash
# How much CPU drel takes while the drill waits for a key in the window front end: runs it on an
# X server of its own (Xvfb) without sound and reads its CPU time from /proc over a few seconds.
#   tests/host/window_idle_cpu.sh [DREL] [SECONDS]
set -euo pipefail
drel=${1:-build/default/host/drel}
seconds=${2:-5}
command -v Xvfb >/dev/null || { echo "window_idle_cpu: Xvfb is needed" >&2; exit 2; }
number=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$number" 2>/dev/null &
server=$!
pid=
stop() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
  kill "$server" 2>/dev/null || true
  rm -f "$number"
}
trap stop EXIT
for _ in $(seq 50); do [ -s "$number" ] && break; sleep 0.1; done
DISPLAY=":$(head -n1 "$number")" SDL_AUDIODRIVER=dummy "$drel" --frontend=window &
pid=$!
sleep 2
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
hz=$(getconf CLK_TCK)
before=$(ticks)
sleep "$seconds"
after=$(ticks)
awk -v t=$((after - before)) -v hz="$hz" -v s="$seconds" \
  'BEGIN { printf "drel waiting for a key in the window: %.2f s of CPU in %d s, %.1f %% of a core\n", t / hz, s, 100 * t / hz / s }'
