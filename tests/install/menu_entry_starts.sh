#!/bin/bash
# The installed menu entry's Exec line, run as a desktop runs it (program
# looked up on PATH), opens the tutor's window on an X server of the
# test's own, with the WM_CLASS the entry names for docks.
set -uo pipefail
build=$1
# shellcheck source=tests/install/install_tree.sh
. "$(dirname "$0")/install_tree.sh"
needs Xvfb xvfb xdotool xdotool xprop x11-utils
install_tree "$build"
entry=$usr/share/applications/$app_id.desktop
xvfb_pid="" app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid"
  rm -rf "$work"
}
trap cleanup EXIT

mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -noreset -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
read -r -t 10 display <"$work/display" || { cat "$work/xvfb.log"; echo "FAIL: Xvfb did not start"; exit 1; }
export DISPLAY=":$display"
unset WAYLAND_DISPLAY

exec_line=$(sed -n 's/^Exec=//p' "$entry")
wm_class=$(sed -n 's/^StartupWMClass=//p' "$entry")
[ -n "$wm_class" ] || { echo "FAIL: the entry names no StartupWMClass"; exit 1; }
# As a menu starts it: no file, so the field codes go; then word splitting,
# as the entry's unquoted Exec line asks.
exec_line=$(sed -E 's/ +%[fFuU]//g' <<<"$exec_line")
# shellcheck disable=SC2086
(cd / && PATH="$usr/bin:$PATH" SDL_AUDIODRIVER=dummy exec $exec_line) >"$work/app.log" 2>&1 &
app_pid=$!
wid=$(timeout 10 xdotool search --sync --onlyvisible --classname "^$wm_class\$" | head -1)
if [ -z "$wid" ]; then
  cat "$work/app.log"
  echo "FAIL: no window of class '$wm_class' from Exec '$exec_line'"
  exit 1
fi
# xdotool matches without regard to case; docks compare exactly.
classes=$(xprop -id "$wid" WM_CLASS)
if ! grep -q "\"$wm_class\"" <<<"$classes"; then
  echo "FAIL: StartupWMClass '$wm_class' is not the window's $classes"
  exit 1
fi
# Still running a moment later: the window is the tutor, not a dying start.
sleep 0.5
if ! kill -0 "$app_pid" 2>/dev/null; then
  cat "$work/app.log"
  echo "FAIL: the program ended at once"
  exit 1
fi
