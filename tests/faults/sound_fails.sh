#!/bin/bash
# A sound device that fails as the program runs (SDL's disk driver writing
# to a full disk): one warning line, then silence, and the course goes on
# through tones and beeps without waiting on them.
#   sound_fails.sh QUINDORA WM_CLOSE REPLAY
set -euo pipefail
source "$(dirname "$0")/window_faults.sh" "$@"
[ -w /dev/full ] || missing "a writable /dev/full" "(none: the machine's device)"
start_x_server
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/full start_program "$quindora"
shown ''
press x Return
shown 'x{Enter}'
type_text 1
press Return
keys='x{Enter}1{Enter}'
shown "$keys"
# Three empty replies (a tone each, the next waiting on the one before), a
# wrong one, a beep on the score panel, and out.
for _ in 1 2 3; do
  press Return
  keys="$keys{Enter}"
  shown "$keys"
done
type_text reflexo
press Return
keys="$keys"'reflexo{Enter}'
shown "$keys"
type_text a
press Return
keys="$keys"'a{Enter}'
shown "$keys"
type_text x
shown "$keys"x
started=$(now_ms)
# The window may be gone before xdotool has let the key go.
type_text a 2>/dev/null || true
wait_for_end
[ "$status" = 0 ] || fail "the program ended with status $status"
# SDL's disk driver announces itself; everything else is ours.
ours=$(grep -v '^CRITICAL: ' "$work/app.log" || true)
[ "$ours" = "quindora: the sound device stopped working; running silently" ] ||
  fail "expected the one warning about the sound device"
