#!/bin/bash
# Start numbers typed in the window under a Brazilian Portuguese locale,
# whose decimal mark is a comma, read as in the C locale: each gives the
# replay tool's picture for the same keys. The program is closed after each.
#   window_locale_numbers.sh QUINDORA REPLAY
set -euo pipefail
quindora=$1
replay=$2

source "$(dirname "$0")/../support/x_session.sh"
source "$(dirname "$0")/../support/start_numbers.sh"
needs import imagemagick convert imagemagick compare imagemagick
fail() {
  echo "FAIL: $*"
  exit 1
}
brazilian_locale
start_x_server
for entry in "${start_numbers[@]}"; do
  read -r number outcome <<<"$entry"
  expect_start_outcome "$number" "$outcome"
  # shellcheck disable=SC2086 # the locale's variables, one word each
  SDL_AUDIODRIVER=dummy start_program env $brazilian_env "$quindora"
  xdotool key --window "$wid" x Return
  same_picture 'x{Enter}' "prompt_$number"
  xdotool type --window "$wid" --delay 20 -- "$number"
  xdotool key --window "$wid" Return
  same_picture "x{Enter}$number{Enter}" "after_$number" || exit 1
  kill -TERM "$app_pid"
  expect_exit_status 0
done
echo "every start number gave the C locale's screen"
