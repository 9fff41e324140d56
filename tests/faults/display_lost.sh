#!/bin/bash
# The X server going away under the program, at a prompt and during a
# pause: one line on standard error saying the display was lost, status 1,
# and no hang.
#   display_lost.sh QUINDORA WM_CLOSE REPLAY
set -euo pipefail
source "$(dirname "$0")/window_faults.sh" "$@"
# phase, how the server goes
for c in "enter_prompt TERM" "pause KILL" "reply KILL"; do
  read -r phase how <<<"$c"
  start_x_server
  start_tutor
  go_to "$phase"
  started=$(now_ms)
  kill -s "$how" "$xvfb_pid"
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=""
  wait_for_end
  echo "$c: status $status after $took ms"
  [ "$status" = 1 ] || fail "$c: the program ended with status $status"
  [ "$(grep -c . "$work/app.log")" = 1 ] || fail "$c: expected one line on standard error"
  grep -q "^quindora: the display $DISPLAY was lost" "$work/app.log" || fail "$c: not the display-lost line"
  rm -f "$work/display"
done
