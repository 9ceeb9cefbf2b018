#!/usr/bin/env bash
# How much CPU drel takes while the drill waits for a key: runs it in the terminal front end
# inside a detached tmux session and reads its CPU time from /proc over a few seconds.
#   tests/host/idle_cpu.sh [DREL] [SECONDS]
set -euo pipefail
drel=${1:-build/default/host/drel}
seconds=${2:-5}
command -v tmux >/dev/null || { echo "idle_cpu: tmux is needed" >&2; exit 2; }
socket="drel-idle-$$"
tmux -L "$socket" new-session -d -x 80 -y 25 "exec $drel"
trap 'tmux -L "$socket" kill-server 2>/dev/null || true' EXIT
sleep 1
pid=$(tmux -L "$socket" list-panes -F '#{pane_pid}')
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
hz=$(getconf CLK_TCK)
before=$(ticks)
sleep "$seconds"
after=$(ticks)
awk -v t=$((after - before)) -v hz="$hz" -v s="$seconds" \
  'BEGIN { printf "drel waiting for a key: %.2f s of CPU in %d s, %.1f %% of a core\n", t / hz, s, 100 * t / hz / s }'
