#!/bin/bash
# The window on a laptop's 1366x768 screen, with a window manager (openbox):
# at frame 01 (keys x{Enter}1{Enter}) it opens at 640x480 showing exactly
# the replay tool's picture; F11 fills the screen with a 1024x768 picture
# as sharp as the replay's scaled by 1.6 can be; F11 again gives back the
# window at its first size, exactly as before; and the window resized by
# the window manager to 1200x900 shows a 1200x900 picture.
#   window_fills_screen.sh QUINDORA REPLAY PICTURE_CHECK
set -euo pipefail
quindora=$1
replay=$2
picture_check=$3

source "$(dirname "$0")/../support/x_session.sh"
needs import imagemagick convert imagemagick
start_x_server 1366x768x24
start_window_manager
SDL_AUDIODRIVER=dummy start_program "$quindora"

# replay_picture NAME KEYS: the replay tool's picture after KEYS, as
# $work/NAME.ppm, and the cell under the cursor (where the window shows
# the editing mark) as $skip, in its pixels.
replay_picture() {
  local name=$1 keys=$2
  mkdir -p "$work/$name"
  printf '%s{shot}' "$keys" | "$replay" --png "$work/$name" - >"$work/$name/dump.txt"
  convert "$work/$name/shot-1.png" -depth 8 "ppm:$work/$name.ppm"
  local header cursor
  header=$(grep -m1 '^--- shot 1 ' "$work/$name/dump.txt")
  cursor=${header#*cursor }
  cursor=${cursor%% *}
  skip="$(( (${cursor#*,} - 1) * 8 )),$(( (${cursor%,*} - 1) * 16 )),8,16"
}

# window_size: the window's inside, as WIDTHxHEIGHT.
window_size() {
  local WIDTH HEIGHT
  eval "$(xdotool getwindowgeometry --shell "$wid" | grep -E '^(WIDTH|HEIGHT)=')"
  echo "${WIDTH}x${HEIGHT}"
}

# shows NAME SIZE RECT [--exact]: waits until the window is SIZE and shows
# picture NAME in RECT (X,Y,W,H of the window), sharp or exactly, black
# around it. Checked again as the program catches up; 30 s only a hang takes.
shows() {
  local name=$1 size=$2 rect=$3
  shift 3
  local found="" size_now=""
  for _ in $(seq 300); do
    size_now=$(window_size)
    if [ "$size_now" = "$size" ] && import -window "$wid" -depth 8 "ppm:$work/shot.ppm" 2>/dev/null &&
      found=$("$picture_check" "$work/$name.ppm" "$work/shot.ppm" "$rect" --skip "$skip" "$@"); then
      echo "$name in a $size window: $found"
      return 0
    fi
    sleep 0.1
  done
  cp "$work/shot.ppm" "/tmp/window_fills_screen.$name.ppm" 2>/dev/null || true
  echo "FAIL: $name: the window is $size_now (not $size) or does not show the picture at $rect: $found"
  echo "(its last screenshot: /tmp/window_fills_screen.$name.ppm)"
  exit 1
}

# The first size: the largest whole factor that fits 1366x768 is 1.
replay_picture frame_number 'x{Enter}'
xdotool key x Return
shows frame_number 640x480 0,0,640,480 --exact
replay_picture frame_one 'x{Enter}1{Enter}'
xdotool type --delay 20 1
xdotool key Return
shows frame_one 640x480 0,0,640,480 --exact

xdotool key F11
shows frame_one 1366x768 171,0,1024,768

xdotool key F11
shows frame_one 640x480 0,0,640,480 --exact

# Taller than the screen: openbox keeps the top on it, and the shot holds
# the rows that are on the screen.
xdotool windowsize "$wid" 1200 900
shows frame_one 1200x900 0,0,1200,900

# Still the tutor: Esc, A and Enter open the score panel, A leaves.
xdotool key Escape a Return
xdotool type --delay 20 a 2>/dev/null || true
expect_exit_status 0
echo "the picture filled the window in every state"
