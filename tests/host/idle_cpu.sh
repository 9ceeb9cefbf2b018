#!/usr/bin/env bash
# How much CPU drel takes while the drill waits for a key: runs it in the terminal front end
# inside a detached tmux session, or in the window front end on an X server of its own (Xvfb)
# without sound, and reads its CPU time from /proc over a few seconds.
#   tests/host/idle_cpu.sh [terminal|window] [DREL] [SECONDS]
set -euo pipefail
frontend=terminal
if [[ ${1:-} == terminal || ${1:-} == window ]]; then
  frontend=$1
  shift
fi
drel=${1:-build/default/host/drel}
seconds=${2:-5}
pid=
cleanup=()
stop() {
  if [[ -n $pid && $frontend == window ]]; then
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
  local c
  for c in "${cleanup[@]}"; do eval "$c"; done
}
trap stop EXIT
if [[ $frontend == terminal ]]; then
  command -v tmux >/dev/null || { echo "idle_cpu: tmux is needed" >&2; exit 2; }
  socket="drel-idle-$$"
  tmux -L "$socket" new-session -d -x 80 -y 25 "exec $drel"
  cleanup+=("tmux -L '$socket' kill-server 2>/dev/null || true")
  sleep 1
  pid=$(tmux -L "$socket" list-panes -F '#{pane_pid}')
  what="drel waiting for a key"
else
  command -v Xvfb >/dev/null || { echo "idle_cpu: Xvfb is needed" >&2; exit 2; }
  number=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$number" 2>/dev/null &
  cleanup+=("kill $! 2>/dev/null || true" "rm -f '$number'")
  for _ in $(seq 50); do [ -s "$number" ] && break; sleep 0.1; done
  DISPLAY=":$(head -n1 "$number")" SDL_AUDIODRIVER=dummy "$drel" --frontend=window &
  pid=$!
  sleep 2
  what="drel waiting for a key in the window"
fi
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
hz=$(getconf CLK_TCK)
before=$(ticks)
sleep "$seconds"
after=$(ticks)
awk -v t=$((after - before)) -v hz="$hz" -v s="$seconds" -v what="$what" \
  'BEGIN { printf "%s: %.2f s of CPU in %d s, %.1f %% of a core\n", what, t / hz, s, 100 * t / hz / s }'
