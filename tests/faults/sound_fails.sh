#!/bin/bash
# A sound device that fails as the program runs (SDL's disk driver writing
# to a full disk): one warning line, then silence, and the course goes on
# through tones and beeps without waiting on them.
#   sound_fails.sh QUINDORA WM_CLOSE
set -euo pipefail
source "$(dirname "$0")/window_faults.sh" "$@"
[ -w /dev/full ] || missing "a writable /dev/full" "(none: the machine's device)"
start_x_server
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/full start_program "$quindora"
keys x Return
text 1
# Two empty replies (a tone each, the second waiting on the first), a
# wrong one, a beep on the score panel, and out.
keys Return Return Return
text reflexo
keys Return
sleep 1.6
text a
keys Return
text x
started=$(now_ms)
xdotool type --window "$wid" --delay 20 a 2>/dev/null || true
wait_for_end
[ "$status" = 0 ] || fail "the program ended with status $status"
# SDL's disk driver announces itself; everything else is ours.
ours=$(grep -v '^CRITICAL: ' "$work/app.log" || true)
[ "$ours" = "quindora: the sound device stopped working; running silently" ] ||
  fail "expected the one warning about the sound device"
