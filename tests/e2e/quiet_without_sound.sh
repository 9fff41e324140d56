#!/bin/bash
# Standard error and the sound device: without one (ALSA told to open a
# card that is not there) the program says so in exactly one line and runs
# on silently; with a working one (SDL's dummy device) it says nothing.
# Each run goes through an empty reply (a tone) to the score panel and out.
#   quiet_without_sound.sh QUINDORA REPLAY
set -euo pipefail
quindora=$1
replay=$2
source "$(dirname "$0")/../support/x_session.sh"
needs import imagemagick convert imagemagick compare imagemagick identify imagemagick
start_x_server

# run_course ENV...: the program under the sound settings ENV, to its end.
run_course() {
  start_program env -u AUDIODEV "$@" "$quindora"
  same_picture '' credits
  press x Return
  same_picture 'x{Enter}' frame_number
  type_text 1
  press Return
  same_picture 'x{Enter}1{Enter}' first_frame
  press Return
  type_once_taken 'x{Enter}1{Enter}{Enter}' a after_empty_reply
  press Return
  same_picture 'x{Enter}1{Enter}{Enter}a{Enter}' score_panel
  # The window may be gone before xdotool has let the key go.
  type_text a 2>/dev/null || true
  expect_exit_status 0
}

run_course SDL_AUDIODRIVER=alsa AUDIODEV=hw:99
echo "--- without a sound device:"
cat "$work/app.log"
[ "$(grep -c . "$work/app.log")" = 1 ] && grep -q '^quindora: no sound device (.*); running silently$' "$work/app.log" || {
  echo "FAIL: expected exactly the one line about the sound device on standard error"
  exit 1
}

run_course SDL_AUDIODRIVER=dummy
echo "--- with a working sound device:"
cat "$work/app.log"
[ ! -s "$work/app.log" ] || {
  echo "FAIL: expected nothing on standard error"
  exit 1
}
echo "one warning without a sound device, nothing with one"
