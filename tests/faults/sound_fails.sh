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
# An empty reply (a tone), a wrong one (a tone, then the pause), another
# empty one, a beep on the score panel, and out. An empty reply leaves the
# screen as it was, so what follows it is typed until it shows.
press Return
keys="$keys{Enter}"
# One letter, so that a drop cannot take only part of it.
type_once_taken "$keys" r wrong_reply || fail "the reply after the empty one never showed"
type_text eflexo
press Return
keys="$keys"'reflexo{Enter}'
shown "$keys"
press Return
keys="$keys{Enter}"
type_once_taken "$keys" a quit_reply || fail "the reply after the second empty one never showed"
press Return
keys="$keys"'a{Enter}'
shown "$keys"
# The score panel drops keys typed ahead, so this beep may not come; the
# panel looks the same either way.
type_text x
started=$(now_ms)
# The window may be gone before xdotool has let the key go.
type_text a 2>/dev/null || true
wait_for_end
[ "$status" = 0 ] || fail "the program ended with status $status"
# SDL's disk driver announces itself; everything else is ours.
ours=$(grep -v '^CRITICAL: ' "$work/app.log" || true)
[ "$ours" = "quindora: the sound device stopped working; running silently" ] ||
  fail "expected the one warning about the sound device"
