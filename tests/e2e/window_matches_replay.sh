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

source "$(dirname "$0")/../support/x_session.sh"
needs import imagemagick convert imagemagick compare imagemagick setxkbmap x11-xkb-utils
start_x_server
SDL_AUDIODRIVER=dummy start_program "$quindora"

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
# Accents through the Brazilian layout's own keys (ç, and the tilde's dead
# key): typing a character the layout lacks would make xdotool remap a key
# for a moment, and the program could read the key after it is put back.
setxkbmap br
xdotool type --window "$wid" --delay 20 "a"
xdotool key --window "$wid" --delay 20 ccedilla dead_tilde a o
same_picture 'x{Enter}1{Enter}reflexos{Enter}reage{Enter}ação' accents

xdotool key --window "$wid" Escape
xdotool type --window "$wid" --delay 20 "a"
xdotool key --window "$wid" Return
same_picture 'x{Enter}1{Enter}reflexos{Enter}reage{Enter}ação{Esc}a{Enter}' score_panel

# The window may be gone before xdotool has let the key go.
xdotool type --window "$wid" --delay 20 "a" 2>/dev/null || true
expect_exit_status 0
echo "the window matched the replay at every step"
