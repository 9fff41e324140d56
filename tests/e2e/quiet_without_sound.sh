#!/bin/bash
# Without a sound device the program says so in one line on standard error,
# and nothing else there, then runs on silently; with one it says nothing.
set -euo pipefail
quindora=$1
source "$(dirname "$0")/x_session.sh"
start_x_server
unset SDL_AUDIODRIVER
start_program "$quindora"
# Through an empty reply (a tone) to the score panel, and out.
xdotool key --window "$wid" x Return
xdotool type --window "$wid" --delay 20 "1"
xdotool key --window "$wid" Return Return
xdotool type --window "$wid" --delay 20 "a"
xdotool key --window "$wid" Return
# The window may be gone before xdotool has let the key go.
xdotool type --window "$wid" --delay 20 "a" 2>/dev/null || true
expect_exit_status 0
lines=$(grep -c . "$work/app.log" || true)
cat "$work/app.log"
if [ "$lines" -gt 1 ] || { [ "$lines" = 1 ] && ! grep -q '^quindora: no sound device' "$work/app.log"; }; then
  echo "expected at most the one line about the sound device on standard error"
  exit 1
fi
