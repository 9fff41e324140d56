#!/bin/bash
# The one case not headless: Chromium in a window on an X server of the
# test's own, the Brazilian keyboard layout set, dead keys typed with
# xdotool (cases.py dead_keys).
#   window_dead_keys.sh CASES_ARG...
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/x_session.sh"
needs python3 python3 /usr/bin/chromium chromium setxkbmap x11-xkb-utils
start_x_server 1280x1024x24
setxkbmap br
# Not exec'd: the X server is stopped when the case is over.
python3 "$here/cases.py" dead_keys "$@"
