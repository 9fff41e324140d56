#!/bin/bash
# Without a graphical display, and with standard input and output not a
# terminal, the program says that neither is available in one line on
# standard error and exits with status 1.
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
if ! grep -qF "neither a display nor a terminal is available" "$errors"; then
  echo "the explanation does not say that neither a display nor a terminal is available"
  exit 1
fi
