#!/bin/bash
# The window closed by the window manager (WM_DELETE_WINDOW) at each phase:
# the program ends with status 0, saying nothing, and at once: within a
# second here, with room for a busy machine (make bench holds it to 100 ms).
#   window_close.sh QUINDORA WM_CLOSE REPLAY
# QUINDORA_CLOSE_LIMIT_MS gives a sanitizer build the longer end it needs.
set -euo pipefail
source "$(dirname "$0")/window_faults.sh" "$@"
start_x_server
limit=${QUINDORA_CLOSE_LIMIT_MS:-1000}
for phase in credits enter_prompt frame_number reply pause score_panel; do
  start_tutor
  go_to "$phase"
  started=$(now_ms)
  "$wm_close" "$wid"
  wait_for_end
  echo "$phase: status $status after $took ms"
  [ "$status" = 0 ] || fail "$phase: the program ended with status $status"
  [ "$took" -le "$limit" ] || fail "$phase: the program took $took ms to end, more than $limit"
  [ ! -s "$work/app.log" ] || fail "$phase: the program printed something"
done
