#!/bin/bash
# Without a graphical display the program says so in one line on standard
# error and exits with status 1.
set -uo pipefail
quindora=$1
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$quindora" </dev/null >/dev/null 2>"$errors"
status=$?
lines=$(grep -c . "$errors")
cat "$errors"
if [ "$status" != 1 ] || [ "$lines" != 1 ]; then
  echo "expected status 1 and one line of explanation, got status $status and $lines lines"
  exit 1
fi
