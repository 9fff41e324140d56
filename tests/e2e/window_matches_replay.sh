#!/bin/bash
# The real program in a real window: starts build/quindora on an X server of
# its own, types keys with xdotool, and checks that the window, scaled back
# to the screen's size, shows the same picture as the replay tool's PNG for
# the same keys (the cell under the editing mark aside). Then quits through
# the score panel and expects exit status 0.
#   window_matches_replay.sh QUINDORA REPLAY
set -euo pipefail
quindora=$1
replay=$2

for tool in import convert compare; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed"
    exit 77
  fi
done
source "$(dirname "$0")/x_session.sh"
start_x_server
SDL_AUDIODRIVER=dummy start_program "$quindora"

# Compares the window with shot N of the replay of SCRIPT, retrying while
# the program catches up with the keys.
same_picture() {
  local script=$1 name=$2
  mkdir -p "$work/$name"
  printf '%s{shot}' "$script" | "$replay" --png "$work/$name" - >"$work/$name/dump.txt"
  local header
  header=$(grep -m1 '^--- shot 1 ' "$work/$name/dump.txt")
  local cursor=${header#*cursor }
  cursor=${cursor%% *}
  local row=${cursor%,*} column=${cursor#*,}
  local x=$(( (column - 1) * 8 )) y=$(( (row - 1) * 16 ))
  local mask="rectangle $x,$y $((x + 7)),$((y + 15))"
  convert "$work/$name/shot-1.png" -fill black -draw "$mask" "$work/$name/expected.png"
  local differing=""
  for _ in $(seq 50); do
    import -window "$wid" "$work/$name/window.png"
    convert "$work/$name/window.png" -sample 640x480\! -fill black -draw "$mask" "$work/$name/actual.png"
    differing=$(compare -metric AE "$work/$name/expected.png" "$work/$name/actual.png" null: 2>&1 || true)
    [ "$differing" = 0 ] && return 0
    sleep 0.1
  done
  echo "$name: the window differs from the replay in $differing pixels"
  return 1
}

# The tutor drops keys typed ahead of each prompt, so each line is typed
# only once its prompt is on the screen.
xdotool key --window "$wid" x Return
same_picture 'x{Enter}' frame_number
xdotool type --window "$wid" --delay 20 "1"
xdotool key --window "$wid" Return
same_picture 'x{Enter}1{Enter}' first_frame

xdotool type --window "$wid" --delay 20 "reflexos"
xdotool key --window "$wid" Return
same_picture 'x{Enter}1{Enter}reflexos{Enter}' second_frame
xdotool type --window "$wid" --delay 20 "reage"
same_picture 'x{Enter}1{Enter}reflexos{Enter}reage' typing

xdotool key --window "$wid" Return
same_picture 'x{Enter}1{Enter}reflexos{Enter}reage{Enter}' third_frame
xdotool type --window "$wid" --delay 20 "ação"
same_picture 'x{Enter}1{Enter}reflexos{Enter}reage{Enter}ação' accents

xdotool key --window "$wid" Escape
xdotool type --window "$wid" --delay 20 "a"
xdotool key --window "$wid" Return
same_picture 'x{Enter}1{Enter}reflexos{Enter}reage{Enter}ação{Esc}a{Enter}' score_panel

# The window may be gone before xdotool has let the key go.
xdotool type --window "$wid" --delay 20 "a" 2>/dev/null || true
expect_exit_status 0
echo "the window matched the replay at every step"
