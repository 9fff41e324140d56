#!/bin/bash
# The program's own lines in a window, in the language LANG gives: without
# a sound device (ALSA told to open a card that is not there) the one line
# that says it runs silently, then, its X server gone, the one that says the
# display was lost, and status 1.
#   on_a_display.sh LANG QUINDORA LOCPATH
set -euo pipefail
language=$1 quindora=$2 locpath=$3
source "$(dirname "$0")/../support/x_session.sh"
[ -f "$locpath/pt_BR.UTF-8/LC_CTYPE" ] || missing "the pt_BR.UTF-8 test locale (from localedef)" locales
fail() { echo "FAIL: $*"; cat "$work/app.log"; exit 1; }

case $language in
  C) sound='^quindora: no sound device \(.+\); running silently$'
     lost="^quindora: the display DISPLAY was lost \\(the X server closed the connection\\)$" ;;
  pt_BR.UTF-8) sound='^quindora: nenhum dispositivo de som \(.+\); seguindo sem som$'
     lost="^quindora: a conexão com a tela DISPLAY se perdeu \\(o servidor X a fechou\\)$" ;;
  *) echo "on_a_display.sh: LANG is C or pt_BR.UTF-8"; exit 2 ;;
esac

start_x_server
lost=${lost/DISPLAY/$DISPLAY}
start_program env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG="$language" LOCPATH="$locpath" \
  SDL_AUDIODRIVER=alsa AUDIODEV=hw:99 "$quindora"
# The speaker is opened once the first picture is up.
deadline=$((SECONDS + 60))
until grep -q . "$work/app.log"; do
  ((SECONDS < deadline)) || fail "no line about the sound device"
  kill -0 "$app_pid" 2>/dev/null || fail "the program ended"
  sleep 0.05
done
kill "$xvfb_pid"
wait "$xvfb_pid" 2>/dev/null || true
xvfb_pid=""
status=0
wait "$app_pid" || status=$?
app_pid=""
cat "$work/app.log"
[ "$status" = 1 ] || fail "status $status after the display was lost"
[ "$(grep -c . "$work/app.log")" = 2 ] || fail "not two lines on standard error"
sed -n 1p "$work/app.log" | grep -Eq "$sound" || fail "the first line is not the sound device's in $language"
sed -n 2p "$work/app.log" | grep -Eq "$lost" || fail "the second line is not the lost display's in $language"
echo "both lines in $language"
