#!/bin/bash
# SIGTERM, SIGINT and SIGHUP end the program as closing its window does:
# status 0, the window gone, the screen's size as it was (no full screen
# left behind), no process left. A window manager takes the window full
# screen, as on a desktop.
#   signals.sh QUINDORA WM_CLOSE REPLAY
set -euo pipefail
source "$(dirname "$0")/window_faults.sh" "$@"
start_x_server
start_window_manager
screen=$(xdotool getdisplaygeometry)
# signal, phase, full screen or not
cases=(
  "TERM enter_prompt window"
  "INT reply window"
  "HUP credits window"
  "HUP pause fullscreen"
  "TERM score_panel fullscreen"
  "INT pause fullscreen"
)
for c in "${cases[@]}"; do
  read -r signal phase mode <<<"$c"
  start_tutor
  [ "$mode" = fullscreen ] && { press F11; wait_full_screen; }
  go_to "$phase"
  [ -z "$(pgrep -P "$app_pid" || true)" ] || fail "$c: the program started other processes"
  started=$(now_ms)
  kill -s "$signal" "$app_pid"
  wait_for_end
  echo "$c: status $status after $took ms"
  [ "$status" = 0 ] || fail "$c: the program ended with status $status"
  ! kill -0 "$ended_pid" 2>/dev/null || fail "$c: the process is still there"
  [ -z "$(xdotool search --classname '^quindora$' 2>/dev/null || true)" ] || fail "$c: its window is still there"
  [ "$(xdotool getdisplaygeometry)" = "$screen" ] || fail "$c: the screen is $(xdotool getdisplaygeometry), not $screen"
  [ ! -s "$work/app.log" ] || fail "$c: the program printed something"
done
